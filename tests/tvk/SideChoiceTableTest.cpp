// The two side-choice dialogs against their control tables: each control by its id, of its kind,
// with its text, the side names in place of "Allied" and "Axis"; neither dialog has a Cancel button.
#include "ChooseDialog.h"
#include "NewModemDialog.h"
#include "TvkTestSupport.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <string>

namespace {

struct ControlRow {
    int id;
    const char* kind; // the widget class
    std::string text; // a group's title, a button's or label's text; empty for a slider
};

std::string TextOf(const QWidget& control) {
    if (const auto* group = qobject_cast<const QGroupBox*>(&control))
        return group->title().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text().toStdString();
    return {};
}

// The id of the widget that holds a control; empty when there is no such control.
std::string HolderOf(const QDialog& dialog, int id) {
    const auto* control = dialog.findChild<QWidget*>(QString::number(id));
    return control && control->parentWidget() ? control->parentWidget()->objectName().toStdString() : "";
}

void CheckControls(const QDialog& dialog, const std::vector<ControlRow>& rows) {
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.id);
        const auto* control = dialog.findChild<QWidget*>(QString::number(row.id));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->inherits(row.kind)) << control->metaObject()->className();
        EXPECT_EQ(TextOf(*control), row.text);
    }
    EXPECT_EQ(dialog.findChild<QWidget*>("2"), nullptr) << "no Cancel";
}

class SideChoiceTableTest : public tvktest::WindowFixture {};

TEST_F(SideChoiceTableTest, TheAISelectionDialogHasItsControls) {
    ChooseDialog dialog(0, false, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "A/I Selection Dialog");
    const std::string side0 = SideName(0);
    const std::string side1 = SideName(1);
    CheckControls(dialog, {{101, "QGroupBox", side0 + " A/I"},
                           {102, "QRadioButton", "Manual"},
                           {104, "QRadioButton", "Automatic"},
                           {105, "QRadioButton", "Automatic with FOW"},
                           {106, "QGroupBox", side1 + " A/I"},
                           {107, "QRadioButton", "Manual"},
                           {109, "QRadioButton", "Automatic"},
                           {110, "QRadioButton", "Automatic with FOW"},
                           {111, "QSlider", ""},
                           {113, "QLabel", side0},
                           {114, "QLabel", side1},
                           {112, "QPushButton", "Rules..."},
                           {1, "QPushButton", "OK"},
                           {9, "QPushButton", "Help"}});
    // The radios of a side lie in its group.
    for (const int id : {102, 104, 105})
        EXPECT_EQ(HolderOf(dialog, id), "101") << id;
    for (const int id : {107, 109, 110})
        EXPECT_EQ(HolderOf(dialog, id), "106") << id;
}

TEST_F(SideChoiceTableTest, TheNewScenarioDialogHasItsControls) {
    NewModemDialog dialog(0, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "New Scenario Dialog");
    CheckControls(dialog, {{104, "QGroupBox", "Local Side"},
                           {101, "QRadioButton", SideName(0)},
                           {102, "QRadioButton", SideName(1)},
                           {105, "QGroupBox", ""},
                           {103, "QCheckBox", "Fog-of-War"},
                           {106, "QSlider", ""},
                           {108, "QLabel", SideName(0)},
                           {109, "QLabel", SideName(1)},
                           {107, "QPushButton", "Rules..."},
                           {1, "QPushButton", "OK"},
                           {9, "QPushButton", "Help"}});
    EXPECT_EQ(HolderOf(dialog, 103), "105");
}

} // namespace
