// The header dialog's controls against their table: in each of the three templates, each control is
// there exactly where the table puts it, of its kind, with its text or the label beside it and the
// group around it.
#include "EditTestSupport.h"
#include "HeaderDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>

using edit::HeaderDialog;

namespace {

// Each value names one Qt widget class through IsKind; a value added here needs a case there too,
// or its rows fail on the closing false.
enum Kind { Edit, DropList, CheckBox, Label, Button };
// One bit per template, so a row's set can be tested with a single AND. All is 1 | 2 | 4 = 7; a
// further template would take bit 8 and make All 15.
enum Templates { All = 7, Standard = 1, Modern = 2, FirstWorldWar = 4 };

// A null text skips the text check and a null group skips the title check, so a row claims no more
// than it names.
struct ControlRow {
    int id;
    Kind kind;
    const char* text;  // a check box's or button's own text, or the label beside an edit or list
    const char* group; // the group around it; none where the table names none
    int templates;
};

// Each row is looked up by its id, so the order has no effect on the result. A row also asserts
// absence: 1027 is Modern alone, so the Standard and FirstWorldWar dialogs must not have it.
const ControlRow Controls[] = {
    {101, Edit, "Title", nullptr, All},
    {102, DropList, "Year", "Date", All},
    {103, DropList, "Month", "Date", All},
    {104, DropList, "Day", "Date", All},
    {105, DropList, "Hour", "Date", All},
    {107, Edit, "Turns", nullptr, All},
    {106, DropList, "First Side", nullptr, All},
    {108, Edit, "Current", "Visibility", All},
    {110, Edit, "Minimum", "Visibility", All},
    {109, Edit, "Maximum", "Visibility", All},
    {111, DropList, "Current", "Conditions", All},
    {113, DropList, "Best", "Conditions", All},
    {112, DropList, "Worst", "Conditions", All},
    {1066, CheckBox, "Is Currently Storming", nullptr, All},
    {116, Edit, "Major Defeat", "Victory Levels", All},
    {117, Edit, "Minor Defeat", "Victory Levels", All},
    {118, Edit, "Minor Victory", "Victory Levels", All},
    {119, Edit, "Major Victory", "Victory Levels", All},
    {1067, CheckBox, "Early Scenario Termination", nullptr, All},
    {120, Label, nullptr, "Supply Levels", All},
    {114, Edit, nullptr, "Supply Levels", All},
    {121, Label, nullptr, "Supply Levels", All},
    {115, Edit, nullptr, "Supply Levels", All},
    {1027, Label, nullptr, "Guided Missile Experience", Modern},
    {1028, Edit, nullptr, "Guided Missile Experience", Modern},
    {1029, Label, nullptr, "Guided Missile Experience", Modern},
    {1030, Edit, nullptr, "Guided Missile Experience", Modern},
    {1031, Label, nullptr, "Persistent Chemical Limits", Modern},
    {1033, Edit, nullptr, "Persistent Chemical Limits", Modern},
    {1032, Label, nullptr, "Persistent Chemical Limits", Modern},
    {1034, Edit, nullptr, "Persistent Chemical Limits", Modern},
    {1039, Label, nullptr, "Non-Persistent Chemical Limits", Modern},
    {1041, Edit, nullptr, "Non-Persistent Chemical Limits", Modern},
    {1040, Label, nullptr, "Non-Persistent Chemical Limits", Modern},
    {1042, Edit, nullptr, "Non-Persistent Chemical Limits", Modern},
    {1043, Label, nullptr, "Tactical Nuke Limits", Modern},
    {1045, Edit, nullptr, "Tactical Nuke Limits", Modern},
    {1044, Label, nullptr, "Tactical Nuke Limits", Modern},
    {1046, Edit, nullptr, "Tactical Nuke Limits", Modern},
    {1035, Label, nullptr, "Artillery Mine Limits", Modern},
    {1037, Edit, nullptr, "Artillery Mine Limits", Modern},
    {1036, Label, nullptr, "Artillery Mine Limits", Modern},
    {1038, Edit, nullptr, "Artillery Mine Limits", Modern},
    {1068, CheckBox, "Corps Attachments Allowed", nullptr, FirstWorldWar},
    {122, Edit, "AI File", nullptr, All},
    {3, Button, "...", nullptr, All},
    {1, Button, "OK", nullptr, All},
    {2, Button, "Cancel", nullptr, All},
    {9, Button, "Help", nullptr, All},
};

// qobject_cast gives null for an object of another class, so a wrong kind comes back as false; a
// subclass of the expected widget still matches.
bool IsKind(QWidget* control, Kind kind) {
    switch (kind) {
    case Edit:
        return qobject_cast<QLineEdit*>(control) != nullptr;
    case DropList:
        return qobject_cast<QComboBox*>(control) != nullptr;
    case CheckBox:
        return qobject_cast<QCheckBox*>(control) != nullptr;
    case Label:
        return qobject_cast<QLabel*>(control) != nullptr;
    case Button:
        return qobject_cast<QPushButton*>(control) != nullptr;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

// The group box a control lies in; none when it lies in the dialog itself.
const QGroupBox* GroupOf(const QWidget* control) {
    // The walk goes outwards from the parent, so with nested group boxes the innermost one is
    // returned, and a group box is never taken as its own group.
    for (const QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget())
        if (const auto* group = qobject_cast<const QGroupBox*>(parent))
            return group;
    return nullptr;
}

// True when the widget holds a label that reads the text.
bool HoldsLabel(const QWidget& holder, const char* text) {
    // findChildren searches all descendants, not just direct children, and the text has to match
    // in full.
    for (const QLabel* label : holder.findChildren<QLabel*>())
        if (label->text() == QString::fromLatin1(text))
            return true;
    return false;
}

class HeaderTableTest : public edittest::HomeFixture {};

TEST_F(HeaderTableTest, EachTemplateHasItsControlsWithTheirTextsAndGroups) {
    // Pairs each form with its bit in the rows' templates field.
    const struct {
        HeaderDialog::Form form;
        int flag;
    } forms[] = {{HeaderDialog::Form::Standard, Standard},
                 {HeaderDialog::Form::Modern, Modern},
                 {HeaderDialog::Form::FirstWorldWar, FirstWorldWar}};
    ScenarioHeader header;
    for (const auto& form : forms) {
        HeaderDialog dialog(form.form, header, nullptr);
        // The handler has to be set before DoModal, which brings up the dialog it inspects.
        // Capturing form by reference holds because DoModal returns within the same pass of the
        // loop.
        ui.AnswerDialog([&form](QDialog& shown) -> int {
            auto& shownDialog = static_cast<HeaderDialog&>(shown);
            EXPECT_EQ(shownDialog.windowTitle().toStdString(), "Header Dialog");
            for (const ControlRow& row : Controls) {
                // All rows fail on the same source lines, so the trace is what tells which
                // template and control a failure belongs to.
                SCOPED_TRACE(testing::Message() << "template " << form.flag << " control " << row.id);
                QWidget* control = shownDialog.Control(row.id);
                // Control 1068 has templates 4: for Modern 4 & 2 is 0 and the control must be
                // null, for FirstWorldWar 4 & 4 is 4 and the checks go on.
                if ((row.templates & form.flag) == 0) {
                    EXPECT_EQ(control, nullptr);
                    continue;
                }
                // ASSERT_NE would return void from a lambda that returns int and would not
                // compile, so the failure is recorded and the row is then left by hand before the
                // pointer is used.
                EXPECT_NE(control, nullptr);
                if (!control)
                    continue;
                EXPECT_TRUE(IsKind(control, row.kind));
                const QGroupBox* group = GroupOf(control);
                if (row.group) {
                    EXPECT_EQ(group ? group->title().toStdString() : "(no group)", row.group);
                }
                if (!row.text)
                    continue;
                // Check boxes and buttons carry their own text, with a button's mnemonic ampersand
                // removed first. For edits and lists a label is sought in the control's group, or
                // in the whole dialog when it has none. The group keeps the two "Current" labels
                // apart: 108 looks in Visibility, 111 in Conditions.
                if (auto* box = qobject_cast<QCheckBox*>(control))
                    EXPECT_EQ(box->text().toStdString(), row.text);
                else if (auto* button = qobject_cast<QPushButton*>(control))
                    EXPECT_EQ(button->text().remove('&').toStdString(), row.text);
                else
                    EXPECT_TRUE(
                        HoldsLabel(group ? static_cast<const QWidget&>(*group) : shownDialog, row.text))
                        << row.text;
            }
            // The supply and limit labels name the sides.
            for (const int id : {120, 121})
                EXPECT_EQ(qobject_cast<QLabel*>(shownDialog.Control(id))->text().toStdString(),
                          SideName(id - 120));
            // The rows above cover this edit's kind and label; that it cannot be typed into is
            // checked apart, for each template.
            EXPECT_TRUE(qobject_cast<QLineEdit*>(shownDialog.Control(122))->isReadOnly());
            return IDCANCEL;
        });
        dialog.DoModal();
    }
}

} // namespace
