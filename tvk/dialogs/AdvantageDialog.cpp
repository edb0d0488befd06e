/*
 * Shows a signed advantage as a slider between the two sides' names. The constructor builds the
 * widgets and then fills them through OnInitDialog; done() reads the slider back into value
 * through OnDestroy. Cancel passes through done() as well, so value follows the slider either way
 * and only the dialog's result tells whether the player agreed.
 */
#include "AdvantageDialog.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "Logging.h"
#include "Misc.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {
constexpr int Range = 200;
constexpr int Middle = 100;
} // namespace

AdvantageDialog::AdvantageDialog(const char* templateName, QWidget* parent, int initial)
    : QDialog(parent), value(initial) {
    TRACE_OP(1, "AdvantageDialog::AdvantageDialog");
    setObjectName(templateName);
    setWindowTitle("Advantage Dialog");
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("101");
    auto* left = new QLabel(this);
    left->setObjectName("102");
    auto* right = new QLabel(this);
    right->setObjectName("103");
    right->setAlignment(Qt::AlignRight);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Advantage", this), 0, 0, 1, 3, Qt::AlignHCenter);
    layout->addWidget(left, 1, 0);
    layout->addWidget(right, 1, 2);
    layout->addWidget(slider_, 2, 0, 1, 3);
    layout->addWidget(new QLabel("100", this), 3, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel("0", this), 3, 1, Qt::AlignHCenter);
    layout->addWidget(new QLabel("100", this), 3, 2, Qt::AlignRight);
    layout->addWidget(buttons, 4, 0, 1, 3);
    OnInitDialog();
}

// accept() and reject() both end here. The slider is read before the base call, which announces
// the end to listeners.
void AdvantageDialog::done(int result) {
    OnDestroy();
    QDialog::done(result);
}

bool AdvantageDialog::OnInitDialog() {
    TRACE_OP(1, "AdvantageDialog::OnInitDialog");
    // The range must be set before the value: a new slider runs from 0 to 99, which would cut
    // position 100, an advantage of 0, down to 99.
    slider_->setRange(0, Range);
    slider_->setTickInterval(10);
    slider_->setTickPosition(QSlider::TicksBelow);
    // The scale is mirrored: an advantage of 30 gives position 70, left of the middle towards side
    // 0, and -100 gives 200. A value beyond 100 either way is held at the slider's end.
    slider_->setValue(Middle - value);
    findChild<QLabel*>("102")->setText(SideName(0));
    findChild<QLabel*>("103")->setText(SideName(1));
    return true;
}

void AdvantageDialog::OnDestroy() {
    TRACE_OP(1, "AdvantageDialog::OnDestroy");
    // Inverse of the step in OnInitDialog: position 70 gives back 30.
    value = Middle - slider_->value();
}

void AdvantageDialog::OnHelp() {
    TRACE_OP(1, "AdvantageDialog::OnHelp");
    OpenManualAt(manuals::User, windowTitle().toLatin1().constData());
}
