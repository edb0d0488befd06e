/*
 * Lets the user pick counters from the stack of one hex. OnInitDialog writes a row per counter, in
 * the wording for the player or the author, marks the lines passed to the constructor and places
 * the window near the cursor. OnDestroy turns the selection back into line numbers in chosen_,
 * which thus serves as both input and result. Row numbers equal positions in the stack, and that
 * link must hold for both directions.
 */
#include "SelectionDialog.h"

#include "Control.h"
#include "FileTextUi.h"
#include "ItemTables.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "UnitItem.h"
#include "UnitList.h"

#include <QPushButton>
#include <algorithm>

namespace {
constexpr int ListId = 101;
constexpr int Width = 360;
constexpr int Height = 260;
} // namespace

SelectionDialog::SelectionDialog(QWidget* parent, const ::Control& engine, int x, int y,
                                 std::vector<int> lines, QPoint cursor, InfoReader reader)
    : CSmartDialog("SelectionDialog", parent, 0.5f, 0.5f, 2), engine_(engine), reader_(reader), x_(x), y_(y),
      chosen_(std::move(lines)), cursor_(cursor) {
    TRACE_OP(1, "SelectionDialog::SelectionDialog");
    setWindowTitle("Selection Dialog");
    SetResizable(true);
    resize(Width, Height);
    list_ = new UnitList(&engine, this);
    list_->setGeometry(8, 8, Width - 16, Height - 52);
    list_->setObjectName(QString::number(ListId));
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->SetHex(x, y);
    SetControl(ListId, list_);
    const int top = Height - 36;
    reinf::AddButton(*this, IDOK, "OK", QRect(Width / 2 - 134, top, 80, 26));
    reinf::AddButton(*this, IDCANCEL, "Cancel", QRect(Width / 2 - 40, top, 80, 26));
    reinf::AddButton(*this, reinf::HelpId, "Help", QRect(Width / 2 + 54, top, 80, 26));
    reinf::ConnectStandardButtons(*this);
    // A double click on a row accepts the dialog just as OK does.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

SelectionDialog::~SelectionDialog() = default;

std::string SelectionDialog::AuthorLineText(const ::Control& engine, const Counter& counter, int x, int y) {
    TRACE_OP(4, "SelectionDialog::AuthorLineText");
    if (!counter.unit)
        return "";
    const int side = counter.Side();
    if (reinf::SideFogged(engine, side)) {
        if (!engine.InEnemyZOC(x, y, side))
            return "Unknown";
        return std::string("[???] ") + counter.unit->name.c_str();
    }
    return "[" + std::to_string(counter.strength) + " " + MoraleLetter(counter.unit->morale) + "] " +
           counter.unit->name.c_str();
}

std::string SelectionDialog::LineText(const ::Control& engine, const Counter& counter, int x, int y) {
    TRACE_OP(4, "SelectionDialog::LineText");
    if (!counter.unit)
        return "";
    const int strength = counter.strength;
    std::string shown = std::to_string(strength);
    const int side = counter.Side();
    // Under fog the strength goes through MaskedStrength, and counts as known only if the hex's
    // units are known and the counter is not in cover there. A counter of neither side is never
    // masked.
    if ((side == 0 || side == 1) && engine.IsAIFogOfWar(side))
        shown = MaskedStrength(strength, engine.HexUnitsKnown(x, y) && !engine.InCover(counter, x, y));
    const bool ownView = side == engine.side;
    return "[" + shown + " " + counter.unit->EquipmentNoun(strength, false) + "] " +
           engine.KnownUnitText(counter, x, y, ownView).c_str();
}

void SelectionDialog::OnDestroy() {
    TRACE_OP(1, "SelectionDialog::OnDestroy");
    // The incoming lines are replaced, not added to. The rows are read before the base class takes
    // the dialog down.
    chosen_.clear();
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected())
            chosen_.push_back(row);
    CSmartDialog::OnDestroy();
}

bool SelectionDialog::OnInitDialog() {
    TRACE_OP(1, "SelectionDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    list_->clear();
    // A counter without a unit still gets a row, an empty one. Leaving it out would shift the
    // later rows away from their positions in the stack.
    for (const ListNode<Counter>* node = engine_.stacks(x_, y_).head; node; node = node->next)
        list_->addItem(qx::FromFileText(reader_ == InfoReader::Author
                                            ? AuthorLineText(engine_, node->value, x_, y_)
                                            : LineText(engine_, node->value, x_, y_)));
    for (const int line : chosen_)
        if (line >= 0 && line < list_->count())
            list_->item(line)->setSelected(true);
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM, 0},
                    {IDCANCEL, ANCHOR_BOTTOM, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM, 0}},
                   0);
    // Without a parent there is no window to stay inside, and the dialog keeps its position.
    if (const QWidget* window = parentWidget())
        move(PlaceAtCursor(cursor_, frameGeometry().size(), window->frameGeometry()));
    return result;
}

// Centres the dialog on the cursor, then pushes it back from the window's right and bottom edges.
// QRect::right() is the last column inside, hence the + 1. A 360 by 260 dialog at cursor (1000,
// 700) in a 1024 by 768 window at the origin starts at (820, 570) and ends at (664, 508). The
// limit of 0 comes last, so a dialog larger than that window keeps its top left corner in view.
QPoint SelectionDialog::PlaceAtCursor(QPoint cursor, QSize size, const QRect& window) {
    int left = cursor.x() - size.width() / 2;
    int top = cursor.y() - size.height() / 2;
    left = std::min(left, window.right() + 1 - size.width());
    top = std::min(top, window.bottom() + 1 - size.height());
    return QPoint(std::max(left, 0), std::max(top, 0));
}

void SelectionDialog::SetIconStyle(bool icons) {
    list_->SetIconStyle(icons);
}
