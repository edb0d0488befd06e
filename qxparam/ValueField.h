#pragma once
// What the two value kinds share: an edit box of 50 by 16 pixels right of the label, whose modified
// flag is the field's.
#include "ParamField.h"

#include <QLineEdit>
#include <QPointer>
#include <string>

class ValueField : public ParamField {
public:
    static constexpr int Width = 211;

    ValueField(const char* label, bool rowBreak) : ParamField(label, rowBreak) {}
    ~ValueField() override;

    void Create(QWidget* parent) override;
    int GetWidth() const override;
    // The edit box is one number of the field's kind and nothing else.
    virtual bool HoldsNumber() const = 0;
    // "" when the edit box holds a number of the field's range, else the refusal naming the field and
    // its range.
    virtual CharString Refusal() const = 0;
    bool IsModified() const override;
    void MoveTo(int x, int y) override;
    void SetModified(bool modified) override;

    QLineEdit* EditControl() const { return edit_; }

protected:
    // The kind's value as the edit box shows it.
    virtual std::string ValueText() const = 0;
    // The edit box's whole text; empty before Create.
    std::string EditText() const;
    void ShowText(const std::string& text);

    QPointer<QLineEdit> edit_;
};
