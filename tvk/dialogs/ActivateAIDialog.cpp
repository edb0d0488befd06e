/*
 * Builds a column of push buttons from a table, one for each A/I choice, with Cancel below them. A
 * click on a choice goes through Choose, which stores the value and accepts. Cancel rejects and
 * leaves the stored choice alone, so it still reads All then and the caller must look at the
 * dialog's result first.
 */
#include "ActivateAIDialog.h"

#include "Logging.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct Button {
    int id;
    const char* text;
    int choice;
};
const Button Buttons[] = {
    {1002, "Activate All", ActivateAIDialog::All},
    {1001, "Indirect Fire", ActivateAIDialog::IndirectFire},
    {1003, "Movement", ActivateAIDialog::Movement},
    {1004, "Assault", ActivateAIDialog::Assault},
    {1005, "Final Fire", ActivateAIDialog::FinalFire},
};
} // namespace

ActivateAIDialog::ActivateAIDialog(const char* templateName, QWidget* parent) : QDialog(parent) {
    TRACE_OP(1, "ActivateAIDialog::ActivateAIDialog");
    setObjectName(templateName);
    setWindowTitle("Activate A/I");
    auto* layout = new QVBoxLayout(this);
    for (const Button& button : Buttons) {
        auto* widget = new QPushButton(button.text, this);
        widget->setObjectName(QString::number(button.id));
        const int value = button.choice;
        connect(widget, &QPushButton::clicked, this, [this, value]() { Choose(value); });
        layout->addWidget(widget);
    }
    auto* cancel = new QPushButton("Cancel", this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
}

void ActivateAIDialog::Choose(int value) {
    TRACE_OP(1, "ActivateAIDialog::Choose");
    // Stored before accept(), which tells listeners of the end at once; they may read the choice.
    choice = value;
    accept();
}
