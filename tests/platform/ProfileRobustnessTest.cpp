// The settings profile spoilt on disc: lines lost, repeated or swapped, numbers at the edges of their
// range or not numbers at all. Every value still reads (or gives its fallback), and a dialog that
// remembers its place from the spoilt values still opens with its corner on the monitor.
#include "MediaMutations.h"
#include "MessageBox.h"
#include "PlatformTestSupport.h"
#include "xmfc/SmartDialog.h"

#include <QFile>
#include <QMainWindow>
#include <climits>
#include <gtest/gtest.h>

namespace {

struct Key {
    const char* section;
    const char* name;
};

const Key Keys[] = {{"Options", "initial"},
                    {"Options", "scrollingbuffer"},
                    {"Options", "toolbartype"},
                    {"Install", "sounds"},
                    {"Install", "PdfViewer"},
                    {"DialogPreferences", "Robust_POS_SAVED"},
                    {"DialogPreferences", "Robust_POS_X"},
                    {"DialogPreferences", "Robust_POS_Y"},
                    {"DialogPreferences", "Robust_SIZE_SAVED"},
                    {"DialogPreferences", "Robust_SIZE_X"},
                    {"DialogPreferences", "Robust_SIZE_Y"}};

const QRect WorkArea(0, 0, 1920, 1080);

class ProfileRobustness : public platformtest::ScriptedFixture {
protected:
    void SetUp() override {
        ScriptedFixture::SetUp();
        qx::SetWorkAreas({WorkArea});
        parent.move(100, 50);
        parent.resize(800, 600);
        parent.show();
        QCoreApplication::processEvents();
    }

    // Shows the dialog that remembers its place and size; answers where it stood.
    QRect Run(bool resizable) {
        CSmartDialog dialog("Robust", &parent, 0.5f, 0.5f, 3);
        dialog.resize(200, 100);
        dialog.SetResizable(resizable);
        QRect shown;
        ui.AnswerDialog([&shown](QDialog& d) {
            shown = QRect(d.pos(), d.size());
            return int{IDOK};
        });
        dialog.DoModal();
        return shown;
    }

    QMainWindow parent;
};

// The profile as the program writes it, then read back after its text is spoilt.
TEST_F(ProfileRobustness, SpoiltProfilesReadAndDialogsStillOpenOnTheMonitor) {
    qx::SetProfileStore(nullptr);
    profile.reset();
    std::string path;
    {
        qx::SettingsProfile written("Robust");
        for (const Key& key : Keys)
            written.SetInt(key.section, key.name, 1);
        written.SetInt("DialogPreferences", "Robust_POS_X", 300);
        written.SetInt("DialogPreferences", "Robust_SIZE_X", 250);
        written.SetString("Install", "PdfViewer", "okular --find %DEST% \"%FILE%\"");
        path = written.FilePath();
    }
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string valid = file.readAll().toStdString();
    file.close();

    test_support::ByteMutator mutator(2026);
    const int iterations = test_support::RobustnessIterations(80);
    for (int i = 0; i < iterations; ++i) {
        const std::string spoilt = mutator.SpoilText(valid);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(spoilt.data(), static_cast<qint64>(spoilt.size()));
        file.close();
        qx::SettingsProfile read("Robust");
        qx::SetProfileStore(&read);
        for (const Key& key : Keys) {
            read.GetInt(key.section, key.name, 0);
            read.GetString(key.section, key.name, "");
            read.Has(key.section, key.name);
        }
        const QRect shown = Run(mutator.Below(2) == 0);
        EXPECT_TRUE(WorkArea.contains(shown.topLeft())) << spoilt;
        qx::SetProfileStore(nullptr);
        if (::testing::Test::HasFailure())
            return;
    }
}

// Places no screen has, read from a hand-edited profile: the dialog comes back onto the monitor.
TEST_F(ProfileRobustness, PlacesAtTheEdgesOfTheNumbersComeBackOntoTheMonitor) {
    struct Case {
        int x, y, width, height;
    };
    const Case cases[] = {{INT_MAX, INT_MAX, 200, 100},
                          {INT_MIN, INT_MIN, 200, 100},
                          {0, 0, INT_MAX, INT_MAX},
                          {INT_MAX, 0, INT_MAX, 100},
                          {INT_MIN, 5, INT_MIN, INT_MIN},
                          {-1, -1, -1, -1},
                          {2000000000, -2000000000, 1000000000, 1000000000}};
    for (const Case& c : cases) {
        for (const bool resizable : {false, true}) {
            profile->SetInt("DialogPreferences", "Robust_POS_SAVED", 1);
            profile->SetInt("DialogPreferences", "Robust_POS_X", c.x);
            profile->SetInt("DialogPreferences", "Robust_POS_Y", c.y);
            profile->SetInt("DialogPreferences", "Robust_SIZE_SAVED", 1);
            profile->SetInt("DialogPreferences", "Robust_SIZE_X", c.width);
            profile->SetInt("DialogPreferences", "Robust_SIZE_Y", c.height);
            const QRect shown = Run(resizable);
            EXPECT_TRUE(WorkArea.contains(shown.topLeft()))
                << c.x << "," << c.y << " " << c.width << "x" << c.height << (resizable ? " resizable" : "");
        }
    }
}

} // namespace
