// The editor's settings against their table: each key's default on a first start (the demo title is
// of the First World War), the command that changes it, and the value written for it at exit.
#include "Draw.h"
#include "EditTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct SettingRow {
    const char* key;
    int checked; // whether checkId carries its check mark on a first start of a First World War title
    int checkId; // the command whose check mark shows the default
    int command; // the command that changes it
    int written; // the value written at exit after the command
};

const SettingRow Settings[] = {
    {"prompt", 1, 1201, 1201, 0},    {"beep", 1, 1202, 1202, 0},      {"blink", 1, 1203, 1203, 0},
    {"smooth", 0, 1204, 1204, 1},    {"icons", 0, 1207, 1207, 1},     {"outlines", 0, 1208, 1208, 1},
    {"contours", 1, 907, 907, 0},    {"last", 0, 1301, 1301, 1},      {"initial", 1, 1303, 1305, 3},
    {"auto", 1, 1251, 1250, 2},      {"confirm", 1, 1209, 1209, 0},   {"complete", 0, 1210, 1210, 1},
    {"highlight", 0, 1211, 1211, 1}, {"info", 1, 1401, 1404, 3},      {"altscroll", 0, 1215, 1215, 1},
    {"divisional", 1, 911, 911, 0},  {"altlabels", 1, 1212, 1212, 0}, {"counters", 1, 1214, 1214, 0},
    {"wheel", 1, 1206, 1206, 0},
};

class SettingsTableTest : public edittest::WindowFixture {
protected:
    bool Checked(int id) {
        window->Commands().Update(id);
        return window->Commands().Action(id)->isChecked();
    }
};

TEST_F(SettingsTableTest, EachSettingHasItsDefaultAndItsCommandWritesIt) {
    ASSERT_TRUE(IsWWI());
    for (const SettingRow& row : Settings) {
        SCOPED_TRACE(row.key);
        profile->RemoveSection("Options");
        Start();
        EXPECT_EQ(Checked(row.checkId), row.checked == 1);
        window->Commands().Execute(row.command);
        window->SetModified(false);
        window.reset();
        EXPECT_EQ(profile->GetInt("Options", row.key, -1), row.written);
    }
}

// The two settings without a command: loaded with their defaults, and not written back.
TEST_F(SettingsTableTest, SettingsWithoutACommandKeepTheirDefaults) {
    profile->RemoveSection("Options");
    Start();
    EXPECT_EQ(window->ScrollingBuffer(), 48);
    EXPECT_EQ(window->View()->LabelMode(), 1);
    EXPECT_FALSE(window->View()->ShowsNightShading());
    window.reset();
    EXPECT_FALSE(profile->Has("Options", "scrollingbuffer"));
    EXPECT_FALSE(profile->Has("Options", "labels"));
}

} // namespace
