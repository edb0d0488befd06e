/*
 * Writes settings through profile objects, then checks the ini file they leave on disc, the values
 * read back and the fallbacks for values that cannot be read. The fixture redirects the profiles
 * to a fresh temporary folder before the test body runs, so the profiles are created in the bodies
 * and not as fixture members. The last test goes one level up: it installs a profile as the store
 * and lets the option registry load from it and save to it.
 */
#include "GameOptions.h"
#include "PlatformTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::EnsureApplication();
        ASSERT_TRUE(folder.isValid());
        qx::SettingsProfile::RedirectTo(folder.path().toStdString());
    }
    QTemporaryDir folder;
};

TEST_F(ProfileTest, ValuesLiveInTheOrganisationsIniFileBySection) {
    {
        // This scope ends the writing profile before the file is opened below, so its text is
        // inspected with no writer left.
        qx::SettingsProfile profile("morvane");
        EXPECT_EQ(profile.FilePath(), folder.path().toStdString() + "/Quillon LLC/morvane.ini");
        profile.SetInt("Options", "zoom", 3);
        profile.SetString("Install", "PdfViewer", "okular --find %DEST% \"%FILE%\"");
        profile.SetInt("DialogPreferences", "FileSelDialog_POS_X", -40);
    }
    QFile file(folder.path() + "/Quillon LLC/morvane.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[Options]"));
    EXPECT_TRUE(text.contains("[DialogPreferences]"));

    qx::SettingsProfile again("morvane");
    EXPECT_EQ(again.GetInt("Options", "zoom", 0), 3);
    EXPECT_EQ(again.GetInt("DialogPreferences", "FileSelDialog_POS_X", 0), -40);
    // The quotes and percent signs must survive the ini file's escaping unchanged.
    EXPECT_EQ(again.GetString("Install", "PdfViewer", ""), "okular --find %DEST% \"%FILE%\"");
    EXPECT_TRUE(again.Has("Options", "zoom"));
    EXPECT_FALSE(again.Has("Options", "sound"));
    qx::SettingsProfile other("qxedit");
    EXPECT_FALSE(other.Has("Options", "zoom")) << "each program has its own profile";
}

TEST_F(ProfileTest, MissingOrMalformedValuesGiveTheFallback) {
    qx::SettingsProfile profile("fallbacks");
    profile.SetString("Options", "zoom", "many");
    // The key is present, but "many" is no number, so the caller's 2 comes back.
    EXPECT_EQ(profile.GetInt("Options", "zoom", 2), 2);
    EXPECT_EQ(profile.GetInt("Options", "absent", 7), 7);
    EXPECT_EQ(profile.GetString("Install", "absent", "none"), "none");
}

TEST_F(ProfileTest, RemovingASectionLeavesTheOthers) {
    qx::SettingsProfile profile("sections");
    profile.SetInt("DialogPreferences", "A_POS_SAVED", 1);
    profile.SetInt("DialogPreferences", "B_SIZE_X", 300);
    profile.SetInt("Options", "sound", 0);
    profile.RemoveSection("DialogPreferences");
    EXPECT_FALSE(profile.Has("DialogPreferences", "A_POS_SAVED"));
    EXPECT_FALSE(profile.Has("DialogPreferences", "B_SIZE_X"));
    // The fallback of 1 differs from the stored 0, so a lost value would show.
    EXPECT_EQ(profile.GetInt("Options", "sound", 1), 0);
}

TEST_F(ProfileTest, OptionsLoadAndSaveThroughTheInstalledProfile) {
    qx::SettingsProfile profile("options");
    qx::SetProfileStore(&profile);
    profile.SetInt("Options", "beep", 0);
    GameOptions::TypedOption<bool> beep("beep", true);
    GameOptions::TypedOption<int> zoom("initial", 1);
    {
        GameOptions::GameOptionsImpl<> registry;
        registry.Register(&beep);
        registry.Register(&zoom);
        registry.Load();
        // The option starts as true, so false can only come from the stored 0; "initial" was never
        // stored and keeps its default of 1.
        EXPECT_FALSE(beep.Get());
        EXPECT_EQ(zoom.Get(), 1);
        zoom.Set(4);
        registry.Save();
    }
    // The store is a local of this test, so it is uninstalled before it goes out of scope.
    qx::SetProfileStore(nullptr);
    EXPECT_EQ(profile.GetInt("Options", "initial", 0), 4);
    EXPECT_EQ(profile.GetInt("Options", "beep", 1), 0);
}

} // namespace
