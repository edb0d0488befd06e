/*
 * Checks which command line opens a PDF at a named destination, and that a manual found on disk
 * reaches the launcher as a program plus separate arguments. Each opener gets two substitutes: a
 * finder that knows only the listed programs, and a launcher that records into `launched` instead
 * of starting a process. CommandFor only works out the command, while Open also passes it to the
 * launcher. The last test covers the splitting of a command line into words.
 */
#include "Auxiliary.h"
#include "DocumentOpener.h"
#include "PlatformTestSupport.h"

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

namespace {

class DocumentOpenerTest : public platformtest::ScriptedFixture {
protected:
    // A search path holding the given programs.
    qx::ProgramFinder Finder(std::vector<std::string> installed) {
        // The list is captured by value because the returned function outlives the parameter.
        return [installed](const std::string& name) {
            for (const std::string& program : installed)
                if (program == name)
                    return "/usr/bin/" + name;
            // An empty path means the program is not installed.
            return std::string();
        };
    }
    qx::ProcessLauncher Recorder() {
        // Captures the fixture, so an opener holding this launcher must not be used after the test
        // ends.
        return [this](const std::string& program, const std::vector<std::string>& arguments) {
            launched.push_back({program, arguments});
            return true;
        };
    }
    std::vector<qx::LaunchCommand> launched;
};

TEST_F(DocumentOpenerTest, ViewerCommandsByTheSettingAndWhatIsInstalled) {
    struct Case {
        const char* setting;
        std::vector<std::string> installed;
        const char* destination;
        std::string program;
        std::vector<std::string> arguments;
    };
    const std::string pdf = "/home/g/Manuals/Guide Book.pdf";
    // With "Units", `--find %DEST% %FILE%` becomes "--find", "Units", pdf; with no destination the
    // option before %DEST% goes too. A setting without %FILE% gets the pdf appended last, and a
    // program the finder does not know stays as written.
    const Case cases[] = {
        {"",
         {"evince", "xdg-open"},
         "File Selection Dialog",
         "/usr/bin/evince",
         {"--named-dest", "File Selection Dialog", pdf}},
        {"", {"evince"}, "", "/usr/bin/evince", {pdf}},
        {"", {"xdg-open"}, "Chapter 2", "/usr/bin/xdg-open", {pdf}},
        {"okular --find %DEST% %FILE%", {"okular"}, "Units", "/usr/bin/okular", {"--find", "Units", pdf}},
        {"okular --find %DEST% %FILE%", {"okular"}, "", "/usr/bin/okular", {pdf}},
        {"\"/opt/My Viewer/view\" -p=%DEST% --", {}, "Intro", "/opt/My Viewer/view", {"-p=Intro", "--", pdf}},
        {"zathura", {}, "", "zathura", {pdf}},
    };
    for (const Case& c : cases) {
        // Rows share one profile, so each writes its setting, even an empty one, over the previous
        // row's.
        profile->SetString("Install", "PdfViewer", c.setting);
        const qx::DocumentOpener opener(Recorder(), Finder(c.installed));
        const auto command = opener.CommandFor(pdf, c.destination);
        ASSERT_TRUE(command.has_value()) << c.setting;
        EXPECT_EQ(command->program, c.program) << c.setting;
        EXPECT_EQ(command->arguments, c.arguments) << c.setting << " / " << c.destination;
    }
}

TEST_F(DocumentOpenerTest, NoViewerOpensNothingAndNamesTheSetting) {
    const qx::DocumentOpener opener(Recorder(), Finder({}));
    EXPECT_FALSE(opener.CommandFor("/x.pdf", "").has_value());
    EXPECT_FALSE(opener.Open("/x.pdf", ""));
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(Asked("No PDF viewer was found to open /x.pdf"));
    EXPECT_TRUE(Asked("\"PdfViewer\" of the section \"Install\""));
}

TEST_F(DocumentOpenerTest, ManualsOpenThroughTheHookWithoutAShell) {
    const std::string home = folder.path().toStdString();
    const platformtest::HomeFolder moved(home);
    ASSERT_TRUE(QDir(folder.path()).mkpath("MANUALS"));
    QFile pdf(folder.path() + "/MANUALS/Guide; rm -rf.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    const qx::DocumentOpener opener(Recorder(), Finder({"evince"}));
    qx::SetOpenDocumentHook([&opener](const std::string& path, const std::string& destination) {
        return opener.Open(path, destination);
    });

    // Asked for in lower case, the file is found under its name on disk. Its blanks and semicolon
    // stay inside one argument.
    OpenManualAt("guide; rm -rf.pdf", "Units");
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].arguments,
              (std::vector<std::string>{"--named-dest", "Units", home + "/MANUALS/Guide; rm -rf.pdf"}));

    OpenManual("missing.pdf");
    // Still one launch: a missing manual ends in a message.
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_TRUE(Asked("The pdf file could not be found: missing.pdf"));
}

TEST(CommandLineWords, BlanksSeparateAndQuotesGroup) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(qx::DocumentOpener::SplitCommandLine("  a  b\tc "), (Words{"a", "b", "c"}));
    // Quotes group only the text inside them, so c"d e" joins into the single word "cd e".
    EXPECT_EQ(qx::DocumentOpener::SplitCommandLine("\"a b\" c\"d e\""), (Words{"a b", "cd e"}));
    // An empty pair of quotes still counts as a word.
    EXPECT_EQ(qx::DocumentOpener::SplitCommandLine("\"\" x"), (Words{"", "x"}));
    EXPECT_TRUE(qx::DocumentOpener::SplitCommandLine("   ").empty());
}

} // namespace
