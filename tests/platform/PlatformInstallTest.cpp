#include "Auxiliary.h"
#include "MessageBox.h"
#include "PlatformTestSupport.h"
#include "QtMessagesOnTerminal.h"
#include "ShownFileNames.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace {

TEST(PlatformInstall, OneCallFillsTheSupportLibrarysHooks) {
    platformtest::EnsureApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qx::SettingsProfile::RedirectTo(folder.path().toStdString());
    const bool testMode = qx::_test_mode;
    qx::_test_mode = false;

    qx::InstallPlatform("qxsub");
    qx::Profile().SetInt("Options", "wheel", 0);
    qx::ScriptedUiServices ui; // in place of the real boxes the install chose
    qx::SetUiServices(&ui);
    ui.AnswerBox(IDNO);
    EXPECT_EQ(MessageBoxX("Quit?", "Question", MB_YESNO), IDNO);
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    PumpMessages();
    EXPECT_TRUE(ran);
    qx::UninstallPlatform();

    EXPECT_TRUE(QFileInfo::exists(folder.filePath("Quillon LLC/qxsub.ini")));
    EXPECT_FALSE(qx::Profile().Has("Options", "wheel")) << "back to the in-memory profile";
    EXPECT_EQ(MessageBoxX("Quit?", "Question", MB_YESNO), IDYES) << "no service: the default button";
    qx::_test_mode = testMode;
}

// The window system's warnings reach the terminal as the program's own lines do: a file's name among them
// shows its acting letters by their numbers. Once the programs' handler has gone, the one before it is
// back.
TEST(PlatformInstall, TheWindowSystemsWarningsShowANamesActingLettersAsTheirNumbers) {
    platformtest::EnsureApplication();
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(before);
    auto messages = std::make_unique<qx::QtMessagesOnTerminal>();
    for (const auto& [stem, shown] : test_support::TerminalNames()) {
        testing::internal::CaptureStderr();
        qWarning("QIODevice::read (QFile, \"%s\"): device not open", stem.c_str());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("(QFile, \"" + shown + "\"): device not open\n"), std::string::npos)
            << printed;
        EXPECT_EQ(test_support::ActingBytes(printed), "") << printed;
    }
    messages.reset();
    EXPECT_EQ(qInstallMessageHandler(before), before);
}

} // namespace
