/*
 * Holds the building blocks shared by several dialogs: controls, list rows and short texts. The
 * Add functions create a control as a child of the dialog and register it under its id, and
 * ConnectStandardButtons later finds the buttons by those ids, so registration must come first.
 * List rows carry their record under RecordRole, which lets a caller get from a row back to its
 * object. The Help buttons open the one manual kept in helpManual, which SetHelpManual can
 * replace.
 */
#include "ReinfDialogParts.h"

#include "Auxiliary.h"
#include "Count.h"
#include "FileTextUi.h"
#include "Item.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "Reinforce.h"
#include "UnitItem.h"
#include "Units.h"
#include "xmfc/SmartDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
const char* helpManual = "user.pdf";
} // namespace

namespace reinf {

QPushButton* AddButton(CSmartDialog& dialog, int id, const char* text, const QRect& place) {
    auto* button = new QPushButton(text, &dialog);
    button->setGeometry(place);
    button->setObjectName(QString::number(id));
    // Keeps Enter from pressing whichever button has the focus; ConnectStandardButtons makes OK
    // the default afterwards.
    button->setAutoDefault(false);
    dialog.SetControl(id, button);
    return button;
}

QLabel* AddLabel(CSmartDialog& dialog, int id, const char* text, const QRect& place) {
    auto* label = new QLabel(text, &dialog);
    label->setGeometry(place);
    // Pass 0 for a plain caption that no code needs to find again; it is then neither named nor
    // registered.
    if (id > 0) {
        label->setObjectName(QString::number(id));
        dialog.SetControl(id, label);
    }
    return label;
}

QListWidget* AddList(CSmartDialog& dialog, int id, const QRect& place) {
    auto* list = new QListWidget(&dialog);
    list->setGeometry(place);
    list->setObjectName(QString::number(id));
    dialog.SetControl(id, list);
    return list;
}

void AddOkHelpFoot(CSmartDialog& dialog, int width, int height) {
    TRACE_OP(2, "reinf::AddOkHelpFoot");
    AddButton(dialog, IDOK, "OK", QRect(8, height - 36, 80, 26));
    AddButton(dialog, HelpId, "Help", QRect(width - 88, height - 36, 80, 26));
    ConnectStandardButtons(dialog);
}

void AppendRow(QListWidget& list, const std::string& text, const QVariant& record) {
    TRACE_OP(4, "reinf::AppendRow");
    auto* item = new QListWidgetItem(qx::FromFileText(text));
    item->setData(RecordRole, record);
    list.addItem(item);
}

// The order of the tests decides when several bits are set: paratroop and glider together give
// "(Para) ". The trailing space lets the caller append the group's text directly.
std::string ArrivalKindText(unsigned flags) {
    if (flags & ReinforceParatroop)
        return "(Para) ";
    if (flags & ReinforceGlider)
        return "(Glider) ";
    if (flags & ReinforceAmphibious)
        return "(Amphib) ";
    if (flags & ReinforceHelicopter)
        return "(Heli) ";
    if (flags & ReinforceInfiltration)
        return "(Infil) ";
    return "";
}

int ChosenRow(const QListWidget& list) {
    const int row = list.currentRow();
    const QListWidgetItem* item = row >= 0 ? list.item(row) : nullptr;
    return item && item->isSelected() ? row : -1;
}

// Buttons the dialog lacks are skipped, so a foot with only OK and Help can use this too. Call it
// once per dialog, as a second call would connect each click twice.
void ConnectStandardButtons(CSmartDialog& dialog) {
    if (auto* ok = qobject_cast<QPushButton*>(dialog.Control(IDOK))) {
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
    if (auto* cancel = qobject_cast<QPushButton*>(dialog.Control(IDCANCEL)))
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (auto* help = qobject_cast<QPushButton*>(dialog.Control(HelpId)))
        QObject::connect(help, &QPushButton::clicked, &dialog, [&dialog]() { OpenHelp(dialog); });
}

void DropRow(QListWidget& list, int row) {
    TRACE_OP(2, "reinf::DropRow");
    const QSignalBlocker quiet(&list);
    // takeItem hands the item over to the caller, so it has to be deleted here. For a row out of
    // range it returns null, and deleting that does nothing.
    delete list.takeItem(row);
    // Qt moves the current row to a neighbour when the current one is taken out, and that
    // neighbour would then look chosen.
    list.setCurrentRow(-1);
}

std::string GroupText(const Reinforce& group) {
    TRACE_OP(4, "reinf::GroupText");
    const ListNode<Counter>* first = group.counters.head;
    // Only the first counter is described, so a group without one, or whose first counter has no
    // unit, gives an empty text.
    if (!first || !first->value.unit)
        return "";
    const UnitItem& unit = *first->value.unit;
    std::string text = SideName(SideOfNation(unit.nation));
    text += " ";
    text += Count::CounterName(first->value).c_str();
    text += ", ";
    text += unit.CommandName().c_str();
    if (first->next)
        text += ", ...";
    return text;
}

// Rows of equal text keep the order they were added in.
void InsertSorted(QListWidget& list, const std::string& text, const QVariant& record) {
    TRACE_OP(4, "reinf::InsertSorted");
    const QString shown = qx::FromFileText(text);
    // The search runs up from the end and relies on the rows being in order already. With "Alpha",
    // "beta" and "Delta", a new "BETA" passes "Delta", stops at its equal "beta" and goes in as
    // row 2.
    int row = list.count();
    while (row > 0 && QString::compare(list.item(row - 1)->text(), shown, Qt::CaseInsensitive) > 0)
        --row;
    auto* item = new QListWidgetItem(shown);
    item->setData(RecordRole, record);
    list.insertItem(row, item);
}

const char* HelpManual() {
    return helpManual;
}

void OpenHelp(const QWidget& dialog) {
    TRACE_OP(1, "reinf::OpenHelp");
    // The caption serves as the place to open in the manual, so changing a dialog's window title
    // also changes where its Help button leads.
    OpenManualAt(helpManual, dialog.windowTitle().toLatin1().constData());
}

bool OtherSideFogged(const Units& engine, int side) {
    // 1 - side swaps 0 and 1. The test comes first because -1 would otherwise turn into 2.
    return (side == 0 || side == 1) && SideFogged(engine, 1 - side);
}

void SetHelpManual(const char* file) {
    TRACE_OP(2, "reinf::SetHelpManual");
    // Only the pointer is kept, so the text must outlive every use of Help; a string literal does.
    helpManual = file;
}

QBoxLayout* StandardButtonRow(CSmartDialog& dialog) {
    TRACE_OP(1, "reinf::StandardButtonRow");
    auto* row = new QHBoxLayout;
    row->addStretch();
    const std::pair<int, const char*> buttons[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {HelpId, "Help"}};
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(text, &dialog);
        button->setObjectName(QString::number(id));
        // Only OK may become the default by taking the focus, so Enter does not press Cancel or
        // Help.
        button->setAutoDefault(id == IDOK);
        button->setDefault(id == IDOK);
        dialog.SetControl(id, button);
        row->addWidget(button);
    }
    ConnectStandardButtons(dialog);
    return row;
}

bool SideFogged(const Units& engine, int side) {
    return (side == 0 || side == 1) && engine.IsAIFogOfWar(side);
}

} // namespace reinf
