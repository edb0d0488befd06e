#include "ValueField.h"

#include "Logging.h"

ValueField::~ValueField() {
    delete edit_.data();
}

void ValueField::Create(QWidget* parent) {
    TRACE_OP(4, "ValueField::Create");
    ParamField::Create(parent);
    edit_ = new QLineEdit(parent);
    // The style's own frame and margins would leave no room for the text in 16 pixels.
    edit_->setStyleSheet("QLineEdit { border: 1px solid palette(dark); padding: 0px 1px; margin: 0px; }");
    edit_->setGeometry(0, 0, 50, 16);
    ShowText(ValueText());
    edit_->show();
}

// The whole text: what the check reads is what is saved, so that no digit past some length is dropped
// unseen.
std::string ValueField::EditText() const {
    return edit_ ? edit_->text().toStdString() : std::string();
}

int ValueField::GetWidth() const {
    return Width;
}

bool ValueField::IsModified() const {
    return edit_ && edit_->isModified();
}

void ValueField::MoveTo(int x, int y) {
    TRACE_OP(4, "ValueField::MoveTo");
    ParamField::MoveTo(x, y);
    if (edit_)
        edit_->move(x + 161, y + 2);
}

void ValueField::SetModified(bool modified) {
    if (edit_)
        edit_->setModified(modified);
}

void ValueField::ShowText(const std::string& text) {
    if (!edit_)
        return;
    edit_->setText(QString::fromStdString(text));
    // A number wider than the box shows its beginning.
    edit_->setCursorPosition(0);
}
