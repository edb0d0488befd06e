/*
 * Gives a form line its label and the defaults of a line without a value: one row high, never
 * modified, SetModified ignored.
 */
#include "ParamField.h"

#include "Logging.h"

#include <QWidget>

ParamField::ParamField(const char* label, bool rowBreak) : label_(label), rowBreak_(rowBreak) {}

ParamField::~ParamField() {
    // Null, and so harmless to delete, when the form window went first or Create never ran.
    delete labelControl_.data();
}

void ParamField::Create(QWidget* parent) {
    TRACE_OP(4, "ParamField::Create");
    labelControl_ = new QLabel(QString::fromUtf8(label_.c_str()), parent);
    labelControl_->setStyleSheet("QLabel { border: 1px solid palette(dark); padding: 0px 1px; }");
    labelControl_->setGeometry(0, 0, 160, 16);
    labelControl_->show();
}

int ParamField::GetHeight() const {
    return RowHeight;
}

int ParamField::GetWidth() const {
    return LabelWidth;
}

bool ParamField::IsModified() const {
    return false;
}

void ParamField::MoveTo(int x, int y) {
    TRACE_OP(4, "ParamField::MoveTo");
    // The offset of 2 and the 160-pixel label make up LabelWidth.
    if (labelControl_)
        labelControl_->move(x + 2, y + 2);
}

void ParamField::SetModified(bool modified) {}
