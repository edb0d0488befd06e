/*
 * Lets the player pick one unit of the target hex's stack. The TargetList fills itself and decides
 * which lines are greyed; this class preselects a line, closes on a double click and turns the
 * current row into a stack position. Result() is 0 until OnDestroy has read the list.
 */
#include "TargetDialog.h"

#include "Logging.h"
#include "MessageBox.h"
#include "ReinfDialogParts.h"
#include "TargetList.h"

namespace {
constexpr int ListId = 901;
constexpr int Width = 380;
constexpr int Height = 260;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 26;
} // namespace

TargetDialog::TargetDialog(QWidget* parent, ::Control& engine, HexPair firer, const std::vector<int>& firers,
                           HexPair target)
    : CSmartDialog("TargetDialog", parent, 0.5f, 0.5f, 3) {
    TRACE_OP(1, "TargetDialog::TargetDialog");
    setWindowTitle("Target Dialog");
    SetResizable(true);
    resize(Width, Height);
    list_ = new TargetList(engine, firer, firers, target, this);
    list_->setGeometry(8, 8, Width - 16, Height - 52);
    list_->setObjectName(QString::number(ListId));
    SetControl(ListId, list_);
    const int top = Height - 36;
    // The three buttons start at x = 56, 150 and 244, each 80 wide with gaps of 14, so the margins
    // left and right are both 56.
    reinf::AddButton(*this, IDOK, "OK", QRect(Width / 2 - 134, top, ButtonWidth, ButtonHeight));
    reinf::AddButton(*this, IDCANCEL, "Cancel", QRect(Width / 2 - 40, top, ButtonWidth, ButtonHeight));
    reinf::AddButton(*this, reinf::HelpId, "Help", QRect(Width / 2 + 54, top, ButtonWidth, ButtonHeight));
    reinf::ConnectStandardButtons(*this);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this]() { accept(); });
}

TargetDialog::~TargetDialog() = default;

bool TargetDialog::OnInitDialog() {
    TRACE_OP(1, "TargetDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    // When all lines are greyed this passes -1, which selects nothing and so leads to a result of
    // 0.
    list_->setCurrentRow(list_->FirstChoosable());
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM, 0},
                    {IDCANCEL, ANCHOR_BOTTOM, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM, 0}},
                   0);
    return result;
}

void TargetDialog::OnDestroy() {
    TRACE_OP(1, "TargetDialog::OnDestroy");
    const int row = list_->currentRow();
    // Rows count from 0 and stack positions from 1: row 2 gives 3. That leaves 0 free to mean no
    // choice, which a greyed line gives too.
    result_ = row >= 0 && !list_->IsItemGreyed(row) ? row + 1 : 0;
    CSmartDialog::OnDestroy();
}

void TargetDialog::SetIconStyle(bool icons) {
    list_->SetIconStyle(icons);
}
