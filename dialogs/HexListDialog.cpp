/*
 * Lists the hexes that a derived class picks and reports the one the player selects. Fill walks
 * the map, asks Listed about each hex and stores the coordinates of those taken in their rows; a
 * selection leads to OnSelChange, which keeps the coordinates and then calls the callback. Fill
 * needs the derived class for Listed and RowText, so it is run from OnInitDialog and not from the
 * constructor, where those overrides are not yet in place.
 */
#include "HexListDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "ReinfDialogParts.h"
#include "TabStopDelegate.h"

#include <QLabel>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
constexpr int Width = 360;
constexpr int Height = 300;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 26;
} // namespace

HexListDialog::HexListDialog(const char* templateName, const char* caption, const char* label,
                             QWidget* parent, ::Control& engine)
    : CSmartDialog(templateName, parent, 0.75f, 0.75f, 3), engine_(engine) {
    TRACE_OP(1, "HexListDialog::HexListDialog");
    setWindowTitle(caption);
    SetResizable(true);
    resize(Width, Height);
    auto* text = new QLabel(label, this);
    text->setGeometry(8, 6, Width - 16, 18);
    list_ = new QListWidget(this);
    list_->setGeometry(8, 26, Width - 16, Height - 70);
    TabStopDelegate::Install(*list_);
    auto* ok = new QPushButton("OK", this);
    ok->setGeometry(8, Height - 36, ButtonWidth, ButtonHeight);
    ok->setDefault(true);
    auto* help = new QPushButton("Help", this);
    help->setGeometry(Width - 8 - ButtonWidth, Height - 36, ButtonWidth, ButtonHeight);
    SetControl(LabelId, text);
    SetControl(ListId, list_);
    SetControl(IDOK, ok);
    SetControl(HelpId, help);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
    // The selection, not the current row: a list that takes the focus makes a row current unselected.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this]() { OnSelChange(); });
    // The first click has already selected the row, so OnSelChange has stored its hex before OK
    // closes the dialog.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnOK(); });
}

HexListDialog::~HexListDialog() = default;

void HexListDialog::Fill() {
    TRACE_OP(1, "HexListDialog::Fill");
    // Rebuilding the list is no choice of the player's.
    const QSignalBlocker quiet(list_);
    list_->clear();
    // The outer loop runs over x, so a map 2 wide and 3 high is visited as (0,0), (0,1), (0,2),
    // (1,0), (1,1), (1,2). RowText is asked only for hexes that Listed has taken.
    for (int x = 0; x < engine_.width; ++x)
        for (int y = 0; y < engine_.height; ++y) {
            if (!Listed(x, y))
                continue;
            auto* row = new QListWidgetItem(qx::FromFileText(RowText(x, y)), list_);
            row->setData(HexRole, QPoint(x, y));
        }
    // No row starts out chosen. chosenX_ and chosenY_ are not reset, so they keep the last choice,
    // or -1 if there has been none.
    list_->setCurrentRow(-1);
}

void HexListDialog::OnHelp() {
    TRACE_OP(1, "HexListDialog::OnHelp");
    reinf::OpenHelp(*this);
}

bool HexListDialog::OnInitDialog() {
    TRACE_OP(1, "HexListDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    // Only the list takes up extra room; OK and Help stay in their bottom corners.
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}

// With no row selected there is no hex to go to.
void HexListDialog::OnSelChange() {
    TRACE_OP(1, "HexListDialog::OnSelChange");
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // The hex chosen before is kept and the callback is not called.
    if (selected.isEmpty())
        return;
    const QListWidgetItem* row = selected.front();
    const QPoint hex = row->data(HexRole).toPoint();
    // Both coordinates must be stored before the call: the callback gets no argument, so the owner
    // has to fetch them through ChosenX and ChosenY.
    chosenX_ = hex.x();
    chosenY_ = hex.y();
    if (callback_)
        callback_->Call();
}
