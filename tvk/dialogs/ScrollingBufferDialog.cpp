/*
 * Edits one integer as text. The constructor keeps the starting value, OnInitDialog writes it into
 * the edit, and OnDestroy parses the edit back into value_, so Value() gives the new number only
 * once OnDestroy has run.
 */
#include "ScrollingBufferDialog.h"

#include "Logging.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

ScrollingBufferDialog::ScrollingBufferDialog(int value, QWidget* parent)
    : CSmartDialog("ScrollingBuffer", parent, 0.5f, 0.5f, 1), value_(value) {
    TRACE_OP(1, "ScrollingBufferDialog::ScrollingBufferDialog");
    setWindowTitle("Scrolling Buffer Dialog");
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(255);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this]() { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this]() { OnCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Change the window edge scrolling buffer:", this));
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    // Registers the edit under its control id, apart from the pointer that the class keeps itself.
    SetControl(101, edit_);
}

bool ScrollingBufferDialog::OnInitDialog() {
    TRACE_OP(1, "ScrollingBufferDialog::OnInitDialog");
    edit_->setText(QString::asprintf("%d", value_));
    return CSmartDialog::OnInitDialog();
}

void ScrollingBufferDialog::OnDestroy() {
    TRACE_OP(1, "ScrollingBufferDialog::OnDestroy");
    const std::string text = edit_->text().left(255).toStdString();
    int value = 0;
    // sscanf returns 1 only when it converted a number: "12abc" gives 12, while "abc" or an empty
    // edit leaves value_ alone.
    if (std::sscanf(text.c_str(), "%d", &value) == 1)
        value_ = value;
    CSmartDialog::OnDestroy();
}
