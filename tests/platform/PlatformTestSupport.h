#pragma once
// What the platform, window and dialog tests share: the one application object of the test binary,
// logging kept out of the repository, and a fixture that scripts every question and keeps the
// profile in a temporary folder.
#include "Auxiliary.h"
#include "HomeFolder.h"
#include "Logging.h"
#include "Platform.h"
#include "Profile.h"
#include "ScriptedUiServices.h"
#include "SettingsProfile.h"
#include "UiServices.h"
#include "WorkAreas.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace platformtest {

inline void EnsureApplication() {
    qx::_loglevel = 0;
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Runs the event loop until the condition holds. The deadline is there only to end a test that is
// stuck: on a slow, shared machine a timer may come late, so nothing is judged before the condition
// holds or the deadline passes.
template <class Condition> bool RunUntil(Condition condition, int seconds = 60) {
    const QDeadlineTimer deadline(seconds * 1000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Whether a local event loop still runs. Once the application was asked to quit outside its own loop, as a
// window that ends its program does, every local loop of the process returns at once: each later wait in
// one (a network handshake, a modal dialog) then ends before what it waits for.
inline bool LocalLoopRuns() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 1;
}

using test_support::HomeFolder;

// Scripted questions that also keep, for each box, what a watched window showed while the box was
// open: its caption, or whatever the test reads off it.
class WatchingUi : public qx::ScriptedUiServices {
public:
    void Watch(QWidget* window) {
        QPointer<QWidget> watched(window);
        Watch([watched] { return watched ? watched->windowTitle().toStdString() : std::string(); });
    }
    void Watch(std::function<std::string()> read) { read_ = std::move(read); }
    const std::vector<std::string>& SeenAtBoxes() const { return seen_; }

    int Message(const std::string& text, const std::string& caption, unsigned type) override {
        seen_.push_back(read_ ? read_() : std::string());
        return qx::ScriptedUiServices::Message(text, caption, type);
    }

private:
    std::function<std::string()> read_;
    std::vector<std::string> seen_;
};

// Scripted questions, a profile in a temporary folder and boxes recorded instead of suppressed.
class ScriptedFixture : public ::testing::Test {
protected:
    // Before the members of a derived fixture, which may be widgets.
    ScriptedFixture() { EnsureApplication(); }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        savedTestMode = qx::_test_mode;
        qx::_test_mode = false;
        qx::SettingsProfile::RedirectTo(folder.path().toStdString() + "/settings");
        profile = std::make_unique<qx::SettingsProfile>("PlatformTests");
        qx::SetProfileStore(profile.get());
        qx::SetUiServices(&ui);
        qx::InstallPlatformHooks();
    }
    void TearDown() override {
        EXPECT_TRUE(LocalLoopRuns()) << "the test asked the application to quit; a window that ends its "
                                        "program in a test ends it through the window's program end";
        qx::UninstallPlatform();
        qx::SetWorkAreas({});
        profile.reset();
        qx::_test_mode = savedTestMode;
    }

    std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }

    // True when some box asked so far contains the text.
    bool Asked(const std::string& text) const {
        for (const auto& question : ui.Questions())
            if (question.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    QTemporaryDir folder;
    WatchingUi ui;
    std::unique_ptr<qx::SettingsProfile> profile;
    bool savedTestMode = false;
};

} // namespace platformtest
