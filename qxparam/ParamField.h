#pragma once
// One line of the parameter form: a label, and in the value kinds an edit box beside it. Groups
// lay their children out in rows; the form is one tree of them under the main window.
#include "CharString.h"

#include <QLabel>
#include <QPointer>

class QWidget;

class ParamField {
public:
    static constexpr int RowHeight = 18;
    static constexpr int LabelWidth = 162;

    ParamField(const char* label, bool rowBreak);
    virtual ~ParamField();
    ParamField(const ParamField&) = delete;
    ParamField& operator=(const ParamField&) = delete;

    // Makes the controls as children of the form window, at (0, 0) until MoveTo places them; they
    // take the form window's font.
    virtual void Create(QWidget* parent);
    virtual int GetHeight() const;
    virtual int GetWidth() const;
    virtual bool IsModified() const;
    virtual void MoveTo(int x, int y);
    virtual void SetModified(bool modified);

    const CharString& Label() const { return label_; }
    QLabel* LabelControl() const { return labelControl_; }
    // In a group, the next sibling starts a new row.
    bool RowBreak() const { return rowBreak_; }

protected:
    CharString label_;
    // Guarded: when the form window goes first, it has already deleted its children.
    QPointer<QLabel> labelControl_;
    bool rowBreak_;
};
