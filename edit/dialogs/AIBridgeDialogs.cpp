/*
 * Runs the dialogs that edit the A/I's bridge orders and list the hexes for its deception units.
 * Each list line carries a pointer to its record in the engine's list, and the selection callback
 * and the buttons reach the record through it. Deleting and modifying work directly on the
 * engine's list, so Fill has to follow to renew lines and pointers. A modification is entered in
 * AIBridgeAddDialog on a copy and is written back only after OK and a passed CheckBridgeCommand.
 * Changed() reports whether anything was altered since the dialog opened.
 */
#include "AIBridgeDialogs.h"

#include "Auxiliary.h"
#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReinfDialogParts.h"
#include "ScenarioFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>

namespace edit {

namespace {
// The place in this table is the command number stored in an order, and the combo box of the add
// dialog is filled in the same sequence, so entries may not be reordered.
const char* const Commands[] = {"Build", "Unbuild", "Damage"};

} // namespace

std::string BridgeOrderLine(const AIBridgeCommand& command) {
    // The turn is padded to three columns, so turn 7 comes before turn 12 where lines are compared
    // as text; unpadded, "12" would come before "7".
    std::string line = std::string(SideName(command.side)) + ": Turn" +
                       QString::asprintf("%3d", command.turn).toStdString() + ", ";
    // A number outside the table leaves the word out instead of reading past the end.
    if (command.command >= 0 && command.command <= 2)
        line += Commands[command.command];
    return line + ", " + DirectionName(command.directions) + AtHexText(command.x, command.y);
}

std::string DeployHexLine(const HexPair& hex) {
    return "(" + std::to_string(hex.x) + ", " + std::to_string(hex.y) + ")";
}

// ---- AIBridgeAddDialog ----

AIBridgeAddDialog::AIBridgeAddDialog(const AIBridgeCommand& command, QWidget* parent)
    : FormDialog("AIBridgeAddDialog", "AI Bridge Command Add Dialog", parent), shown_(command),
      result_(command) {
    // The order passed in is copied twice: shown_ keeps the starting values, result_ takes what is
    // read back. The caller's order is not touched.
    TRACE_OP(1, "AIBridgeAddDialog::AIBridgeAddDialog");
    auto* grid = new QGridLayout(this);
    const std::pair<const char*, int> rows[] = {{"Side", SideId},
                                                {"Hex", HexId},
                                                {"Direction", DirectionId},
                                                {"Command", CommandId},
                                                {"Turn", TurnId}};
    // The hex and the turn are typed and get edit fields, the other three rows get combo boxes.
    // The button row below goes into grid row 5, right under rows 0 to 4.
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(rows[i].first, this), i, 0);
        const int id = rows[i].second;
        grid->addWidget(id == HexId || id == TurnId ? static_cast<QWidget*>(AddEdit(id))
                                                    : static_cast<QWidget*>(AddCombo(id)),
                        i, 1);
    }
    grid->addLayout(ButtonRow(true, true), 5, 0, 1, 2);
    AddHexField(HexId, "Hex");
    AddField(TurnId, field::Turn);
}

AIBridgeAddDialog::~AIBridgeAddDialog() = default;

bool AIBridgeAddDialog::OnInitDialog() {
    TRACE_OP(1, "AIBridgeAddDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    QComboBox* sides = Combo(SideId);
    sides->clear();
    sides->addItem(SideName(0));
    sides->addItem(SideName(1));
    // Any side other than 1 is shown as side 0.
    sides->setCurrentIndex(shown_.side == 1 ? 1 : 0);
    Edit(HexId)->setText(QString::asprintf("%d %d", shown_.x, shown_.y));
    QComboBox* directions = Combo(DirectionId);
    directions->clear();
    for (int i = 0; i < 6; ++i)
        directions->addItem(DirectionName(DirectionSet::FromIndex(i)));
    // An index outside 0 to 5 leaves the box without a choice, and OnDestroy then keeps the
    // order's own direction. An unknown command number is treated the same way below.
    const int index = DirectionIndex(shown_.directions);
    directions->setCurrentIndex(index >= 0 && index < 6 ? index : -1);
    QComboBox* commands = Combo(CommandId);
    commands->clear();
    for (const char* text : Commands)
        commands->addItem(text);
    commands->setCurrentIndex(shown_.command >= 0 && shown_.command <= 2 ? shown_.command : -1);
    FillNumber(TurnId, shown_.turn);
    return result;
}

void AIBridgeAddDialog::OnDestroy() {
    TRACE_OP(1, "AIBridgeAddDialog::OnDestroy");
    // Starting from the shown order means that whatever is not chosen or read keeps its old value.
    // The controls are read before the base class ends the dialog.
    result_ = shown_;
    // Without a choice the index is -1, which becomes side 0.
    result_.side = std::max(0, Combo(SideId)->currentIndex());
    ReadPair(HexId, result_.x, result_.y);
    const int direction = Combo(DirectionId)->currentIndex();
    if (direction >= 0)
        result_.directions = DirectionSet::FromIndex(direction);
    const int command = Combo(CommandId)->currentIndex();
    if (command >= 0)
        result_.command = command;
    result_.turn = ReadNumber(TurnId, shown_.turn);
    FormDialog::OnDestroy();
}

// ---- AIBridgeViewDialog ----

AIBridgeViewDialog::AIBridgeViewDialog(::Control& engine, std::function<void(int x, int y)> select,
                                       QWidget* parent)
    : FormDialog("AIBridgeViewDialog", "AI Bridge Command View Dialog", parent, ListFraction, ListFraction),
      engine_(engine), select_(std::move(select)) {
    TRACE_OP(1, "AIBridgeViewDialog::AIBridgeViewDialog");
    QListWidget* list = AddListLayout("AI Bridge Commands:", ListId,
                                      {{ModifyId, "Modify"}, {DeleteId, "Delete"}}, true, 400, 200);
    // Calling an empty std::function throws, so the callback is tested as well as the record; a
    // row without a record, as when the list has become empty, is ignored.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        const AIBridgeCommand* command = reinf::RowRecord<AIBridgeCommand>(*List(), row);
        if (command && select_)
            select_(command->x, command->y);
    });
    connect(Button(ModifyId), &QPushButton::clicked, this, [this]() { OnModify(); });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this]() { OnDelete(); });
}

AIBridgeViewDialog::~AIBridgeViewDialog() = default;

void AIBridgeViewDialog::Fill() {
    TRACE_OP(1, "AIBridgeViewDialog::Fill");
    // Clearing and refilling would otherwise fire currentRowChanged and send the map to hexes
    // nobody has selected.
    const QSignalBlocker quiet(List());
    List()->clear();
    for (const ListNode<AIBridgeCommand>* node = engine_.aiBridgeCommands.head; node; node = node->next)
        reinf::InsertSorted(*List(), BridgeOrderLine(node->value), reinf::Record(&node->value));
}

void AIBridgeViewDialog::OnDelete() {
    TRACE_OP(1, "AIBridgeViewDialog::OnDelete");
    const AIBridgeCommand* command = reinf::RowRecord<AIBridgeCommand>(*List(), reinf::ChosenRow(*List()));
    if (!command)
        return;
    // Once the record is removed, command and the pointer in its line are no longer valid, so
    // neither may be used before Fill has rebuilt the list.
    RemoveRecord(engine_.aiBridgeCommands, command);
    changed_ = true;
    Fill();
}

void AIBridgeViewDialog::OnModify() {
    TRACE_OP(1, "AIBridgeViewDialog::OnModify");
    AIBridgeCommand* command = reinf::RowRecord<AIBridgeCommand>(*List(), reinf::ChosenRow(*List()));
    if (!command)
        return;
    // The dialog edits a copy, so leaving it without OK changes nothing.
    AIBridgeAddDialog modify(*command, this);
    if (modify.DoModal() != IDOK)
        return;
    // Checked before the assignment: a refused order leaves the old one in force, and the entries
    // made in the dialog are dropped.
    const CharString refusal = CheckBridgeCommand(engine_, modify.Result());
    if (refusal.Length() > 0) {
        MessageBoxX(refusal.c_str(), "AI Bridge Command View Dialog", MB_OK);
        return;
    }
    *command = modify.Result();
    // The order was overwritten in its own node, so its address still holds, but its text and its
    // sorted place may differ and the list is filled again.
    changed_ = true;
    Fill();
}

bool AIBridgeViewDialog::OnInitDialog() {
    TRACE_OP(1, "AIBridgeViewDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    // Reset at each opening, so Changed() speaks of this run only.
    changed_ = false;
    return result;
}

// ---- AIDeployHexDialog ----

AIDeployHexDialog::AIDeployHexDialog(::Control& engine, std::function<void(int x, int y)> select,
                                     QWidget* parent)
    : FormDialog("AIDeployHexDialog", "AI Deception Deploy Hex Dialog", parent, ListFraction, ListFraction),
      engine_(engine), select_(std::move(select)) {
    TRACE_OP(1, "AIDeployHexDialog::AIDeployHexDialog");
    QListWidget* list =
        AddListLayout("Deception Unit Deploy Hexes", ListId, {{DeleteId, "Delete"}}, true, 400, 200);
    // Same pattern as in the bridge list: the line's record gives the hex, and a missing record or
    // callback is passed over.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        const HexPair* hex = reinf::RowRecord<HexPair>(*List(), row);
        if (hex && select_)
            select_(hex->x, hex->y);
    });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this]() { OnDelete(); });
}

AIDeployHexDialog::~AIDeployHexDialog() = default;

void AIDeployHexDialog::Fill() {
    TRACE_OP(1, "AIDeployHexDialog::Fill");
    // Blocked for the same reason as in the bridge list: refilling must not call the selection
    // callback.
    const QSignalBlocker quiet(List());
    List()->clear();
    for (const ListNode<HexPair>* node = engine_.aiDeployHexes.head; node; node = node->next)
        reinf::InsertSorted(*List(), DeployHexLine(node->value), reinf::Record(&node->value));
}

void AIDeployHexDialog::OnDelete() {
    TRACE_OP(1, "AIDeployHexDialog::OnDelete");
    const HexPair* hex = reinf::RowRecord<HexPair>(*List(), reinf::ChosenRow(*List()));
    if (!hex)
        return;
    // The pointer ends with the record, so the list is filled anew before another line can be
    // used.
    RemoveRecord(engine_.aiDeployHexes, hex);
    changed_ = true;
    Fill();
}

bool AIDeployHexDialog::OnInitDialog() {
    TRACE_OP(1, "AIDeployHexDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    changed_ = false;
    return result;
}

} // namespace edit
