/*
 * Lays out the label form and moves one MapLabel in and out of its controls. OnInitDialog writes
 * the kept label to the controls, OnOK only decides whether the dialog may close, and OnDestroy
 * reads the controls back, so the values return through kept_ and not through OnOK. The
 * three-button groups stand for the values 0 to 2 by button position, which Select and Selected
 * translate.
 */
#include "LabelDialog.h"

#include "FileTextUi.h"
#include "Logging.h"
#include "ReinfDialogParts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
constexpr int TextId = 101;
constexpr int JustificationId = 102;
// Three ids in a row belong to each group: RadioGroup gives 103, 104 and 105 to the first and 107,
// 108 and 109 to the second.
constexpr int LeftId = 103;
constexpr int TypeId = 106;
constexpr int PlainId = 107;
constexpr int SizeId = 110;
constexpr int UpDownId = 111;
// The size box is read up to this many characters.
constexpr int SizeCharacters = 9;

// A group of three radio buttons with ids from the first; each group chooses on its own.
QGroupBox* RadioGroup(qxsub::LabelDialog& dialog, int groupId, const char* title, int firstId,
                      const char* const (&texts)[3], QRadioButton* (&buttons)[3]) {
    auto* group = new QGroupBox(title, &dialog);
    dialog.SetControl(groupId, group);
    auto* layout = new QVBoxLayout(group);
    auto* exclusive = new QButtonGroup(group);
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QRadioButton(texts[i], group);
        dialog.SetControl(firstId + i, buttons[i]);
        exclusive->addButton(buttons[i], i);
        layout->addWidget(buttons[i]);
    }
    return group;
}

// Selects the button of a value, none for a value outside 0..2.
void Select(QRadioButton* const (&buttons)[3], int value) {
    for (int i = 0; i < 3; ++i) {
        // A button group keeps one button checked: only setting it leaves the group with none.
        auto* group = buttons[i]->group();
        if (group)
            group->setExclusive(false);
        buttons[i]->setChecked(i == value);
        if (group)
            group->setExclusive(true);
    }
}

// 2 for the third button, else 1 for the second, else 0.
int Selected(QRadioButton* const (&buttons)[3]) {
    // A group left empty by Select reads as 0, so a kept value such as 5 comes back as 0 when the
    // dialog closes.
    return buttons[2]->isChecked() ? 2 : buttons[1]->isChecked() ? 1 : 0;
}
} // namespace

namespace qxsub {

LabelDialog::LabelDialog(QWidget* parent) : CSmartDialog("LabelDialog", parent, 0.5f, 0.5f, 1) {
    TRACE_OP(1, "LabelDialog::LabelDialog");
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("Label", this), 0, 0);
    text_ = new QLineEdit(this);
    text_->setMinimumWidth(220);
    SetControl(TextId, text_);
    fields->addWidget(text_, 0, 1, 1, 2);
    fields->addWidget(new QLabel("Size", this), 1, 0);
    size_ = new QLineEdit(this);
    size_->setFixedWidth(40);
    SetControl(SizeId, size_);
    fields->addWidget(size_, 1, 1);
    // The up-down control beside the size: up raises it.
    upDown_ = new QScrollBar(Qt::Vertical, this);
    upDown_->setRange(0, MaxSize);
    upDown_->setInvertedAppearance(true);
    upDown_->setInvertedControls(true);
    upDown_->setFixedSize(16, size_->sizeHint().height());
    SetControl(UpDownId, upDown_);
    fields->addWidget(upDown_, 1, 2, Qt::AlignLeft);
    // The link runs one way: the bar writes the box, and typing does not move the bar. OnOK and
    // OnDestroy therefore read the box.
    connect(upDown_, &QScrollBar::valueChanged, this,
            [this](int value) { size_->setText(QString::asprintf("%d", value)); });
    layout->addLayout(fields);
    auto* groups = new QHBoxLayout;
    const char* const alignments[3] = {"Left", "Center", "Right"};
    const char* const colours[3] = {"Plain", "Water", "Trees"};
    groups->addWidget(RadioGroup(*this, JustificationId, "Justification", LeftId, alignments, alignments_));
    groups->addWidget(RadioGroup(*this, TypeId, "Type", PlainId, colours, colours_));
    layout->addLayout(groups);
    layout->addLayout(reinf::StandardButtonRow(*this));
}

LabelDialog::~LabelDialog() {
    TRACE_OP(1, "LabelDialog::~LabelDialog");
}

QRadioButton* LabelDialog::AlignmentButton(int alignment) const {
    return alignment >= 0 && alignment < 3 ? alignments_[alignment] : nullptr;
}

QRadioButton* LabelDialog::ColourButton(int colour) const {
    return colour >= 0 && colour < 3 ? colours_[colour] : nullptr;
}

void LabelDialog::OnDestroy() {
    TRACE_OP(1, "LabelDialog::OnDestroy");
    // A text the file cannot hold was refused: the label keeps what it held.
    const QString typed = text_->text().left(MaxText);
    if (qx::UnheldLetter(typed).isEmpty())
        kept_.text = qx::ToFileText(typed).c_str();
    const std::string size = size_->text().left(SizeCharacters).toLatin1().toStdString();
    // "2x" gives 2, an empty box 0, "-1" 0 and "12" 3. Nine digits are at most 999999999, which
    // fits an int, so the cast loses nothing before the clamp.
    kept_.size = std::clamp(static_cast<int>(std::strtol(size.c_str(), nullptr, 10)), 0, MaxSize);
    kept_.alignment = Selected(alignments_);
    kept_.colour = Selected(colours_);
    // The base class comes last, after the controls have been read.
    CSmartDialog::OnDestroy();
}

bool LabelDialog::OnInitDialog() {
    TRACE_OP(1, "LabelDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    upDown_->setRange(0, MaxSize);
    text_->setText(qx::FromFileText(kept_.text.c_str()));
    {
        // Unblocked, the bar would write its clamped value to the box. The box gets the kept size
        // itself: a kept 5 puts the bar at 3 and shows 5, which OnOK refuses until it is changed.
        const QSignalBlocker quiet(upDown_);
        upDown_->setValue(std::clamp(kept_.size, 0, MaxSize));
    }
    size_->setText(QString::asprintf("%d", kept_.size));
    Select(alignments_, kept_.alignment);
    Select(colours_, kept_.colour);
    return result;
}

void LabelDialog::OnOK() {
    TRACE_OP(1, "LabelDialog::OnOK");
    int size = 0;
    // The size is looked at only once the text has passed. The number read here is dropped, since
    // OnDestroy reads the box again.
    if (!RefusesUnheld(TextId, "The label") && ReadField(SizeId, FieldRange{"Size", 0, MaxSize}, size))
        CSmartDialog::OnOK();
}

} // namespace qxsub
