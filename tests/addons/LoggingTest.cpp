#include "Logging.h"

#include "AddonsTestSupport.h"
#include "FileText.h"
#include "ShownFileNames.h"

#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using addons_test::LoggingFixture;
using addons_test::ReadLines;
using addons_test::ReadText;

namespace {

template <int Tier> void ProbeAtTier() {
    TRACE_OP(Tier, "Probe::Run");
}

// The tiers whose entering line a scope of each tier writes at this level.
std::set<int> TiersTracedAt(int level, const std::string& engineLog) {
    qx::_loglevel = level;
    ProbeAtTier<1>();
    ProbeAtTier<2>();
    ProbeAtTier<3>();
    ProbeAtTier<4>();
    ProbeAtTier<5>();
    qx::FlushLogFiles();
    std::set<int> traced;
    for (const std::string& line : ReadLines(engineLog)) {
        for (int tier = 1; tier <= 5; ++tier) {
            if (line.find("[TRACE ID 20" + std::to_string(tier) + "1]") != std::string::npos)
                traced.insert(tier);
        }
    }
    return traced;
}

constexpr TraceSite HexSite{3, "Hex::Hex", SourceFileName("src/base/Hex.cpp"), 40};
constexpr TraceSite MoveSite{1, "Move::CanMove", "Move.cpp", 7};

// A traced operation that changes the level on its way and may leave early.
int TracedProbe(int levelInside, bool early) {
    TRACE_OP(2, "Probe::Traced");
    qx::_loglevel = levelInside;
    if (early)
        return 1;
    return 2;
}

} // namespace

class Logging : public LoggingFixture {};

TEST_F(Logging, TraceTiersFollowTheLevel) {
    struct Case {
        int level;
        std::set<int> tiers;
    };
    const Case cases[] = {{0, {}},        {1, {1}},          {4, {1}},          {5, {1, 2}},
                          {6, {1, 2, 3}}, {7, {1, 2, 3, 4}}, {8, {1, 2, 3, 4}}, {9, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        std::filesystem::remove(EngineLog());
        qx::CloseLogFiles();
        EXPECT_EQ(TiersTracedAt(c.level, EngineLog()), c.tiers) << "level " << c.level;
    }
}

TEST_F(Logging, TraceLinesAndTheExitJudgedByTheLevelAtExit) {
    {
        const TraceScope<HexSite> scope;
        qx::_loglevel = 6;
    }
    {
        const TraceScope<MoveSite> scope;
        qx::_loglevel = 0;
    }
    qx::FlushLogFiles();
    EXPECT_EQ(
        ReadText(EngineLog()),
        "2024-03-05 07:08:09 testmod: [TRACE ID 2032] (Hex.cpp, line 40, Hex::Hex()) exiting Hex::Hex()\n"
        "2024-03-05 07:08:09 testmod: [TRACE ID 2011] (Move.cpp, line 7, Move::CanMove()) entering "
        "Move::CanMove()\n");
}

// The guard of the operations themselves: its tier's ids, each line judged by the level at that
// moment, the exit written on an early return too.
TEST_F(Logging, TraceOpGuardJudgesEachLineByTheLevelThen) {
    qx::_loglevel = 5;
    EXPECT_EQ(TracedProbe(5, true), 1);  // both lines
    EXPECT_EQ(TracedProbe(4, false), 2); // entering only
    EXPECT_EQ(TracedProbe(5, false), 2); // exiting only
    qx::FlushLogFiles();
    std::vector<std::string> written;
    for (const std::string& line : ReadLines(EngineLog())) {
        EXPECT_NE(line.find("(LoggingTest.cpp, line "), std::string::npos) << line;
        const size_t id = line.find("[TRACE ID ");
        const size_t text = line.find("Probe::Traced()) ");
        ASSERT_TRUE(id != std::string::npos && text != std::string::npos) << line;
        written.push_back(line.substr(id + 10, 4) + " " + line.substr(text + 17));
    }
    const std::vector<std::string> expected = {
        "2021 entering Probe::Traced()", "2022 exiting Probe::Traced()", "2021 entering Probe::Traced()",
        "2022 exiting Probe::Traced()"};
    EXPECT_EQ(written, expected);
}

TEST_F(Logging, LineFormatOfEachKind) {
    struct Case {
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        {DEBUG, "2024-03-05 07:08:09 testmod: [DEBUG ID 9] (Move.cpp, line 12, Move::CanMove()) text 5\n"},
        {INFO, "2024-03-05 07:08:09 testmod: [INFO ID 9] text 5\n"},
        {NOTICE, "2024-03-05 07:08:09 testmod: [NOTICE ID 9] text 5\n"},
        {WARNING, "2024-03-05 07:08:09 testmod: [WARNING ID 9] text 5\n"},
        {ERROR, "2024-03-05 07:08:09 testmod: [ERROR ID 9] (Move.cpp, line 12, Move::CanMove()) text 5\n"},
        {TRACE, "2024-03-05 07:08:09 testmod: [TRACE ID 9] (Move.cpp, line 12, Move::CanMove()) text 5\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(AILog());
        qx::CloseLogFiles();
        logit(LOG_AI, false, c.kind, 9, "/home/dev\\src/units\\Move.cpp", 12, "Move::CanMove", "text %d", 5);
        qx::FlushLogFiles(); // trace and DEBUG lines wait in the buffer
        EXPECT_EQ(ReadText(AILog()), c.expected) << c.kind;
    }
    std::filesystem::remove(AILog());
    qx::CloseLogFiles();
    logit(LOG_AI, false, ERROR, 4, "Plain.cpp", 3, "F", "%s", "%d not a format");
    EXPECT_EQ(ReadText(AILog()),
              "2024-03-05 07:08:09 testmod: [ERROR ID 4] (Plain.cpp, line 3, F()) %d not a format\n");
}

// A line for standard error shows a name's acting letters by their numbers: a name cannot colour, move or
// clear the terminal the person reads.
TEST_F(Logging, AStandardErrorLineShowsANamesActingLettersAsTheirNumbers) {
    for (const auto& [stem, shown] : test_support::TerminalNames()) {
        testing::internal::CaptureStderr();
        logit(LOG_STDERR, false, WARNING, 0, "f.cpp", 1, "F", "writing the logs to %s", stem.c_str());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "2024-03-05 07:08:09 testmod: [WARNING ID 0] writing the logs to " + shown + "\n");
        EXPECT_EQ(test_support::ActingBytes(printed), "") << printed;
    }
}

TEST_F(Logging, DestinationsPickTheFiles) {
    logit(LOG_ENGINE, false, INFO, 1, "f.cpp", 1, "F", "engine only");
    logit(LOG_AI, false, INFO, 1, "f.cpp", 1, "F", "ai only");
    logit(LOG_ERROR, false, INFO, 1, "f.cpp", 1, "F", "both");
    logit(7, false, INFO, 1, "f.cpp", 1, "F", "nowhere");
    // Read while the files are still open: every line is on disk at once.
    EXPECT_EQ(ReadLines(ErrorLog()),
              (std::vector<std::string>{"2024-03-05 07:08:09 testmod: [INFO ID 1] both"}));
    EXPECT_EQ(ReadLines(EngineLog()),
              (std::vector<std::string>{"2024-03-05 07:08:09 testmod: [INFO ID 1] engine only",
                                        "2024-03-05 07:08:09 testmod: [INFO ID 1] both"}));
    EXPECT_EQ(ReadLines(AILog()),
              (std::vector<std::string>{"2024-03-05 07:08:09 testmod: [INFO ID 1] ai only"}));
}

TEST_F(Logging, ErrorWithBoxShowsOneBoxAndNoneInTestMode) {
    logit(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "f.cpp", 2, "F", "%s not found", "x.map");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    // The box says what went wrong; the time, the ids and the source stay in the log.
    EXPECT_EQ(boxes[0].text, "x.map not found");
    EXPECT_EQ(ReadLines(ErrorLog()),
              (std::vector<std::string>{
                  "2024-03-05 07:08:09 testmod: [ERROR ID 100] (f.cpp, line 2, F()) x.map not found"}));
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(ReadText(ErrorLog()), ReadText(EngineLog()));

    qx::_test_mode = true;
    logit(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "f.cpp", 2, "F", "%s not found", "y.map");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ReadLines(ErrorLog()).size(), 2u);
}

TEST_F(Logging, ErrorLogIsWrittenBeforeTheEngineLog) {
    // An error log that cannot be opened ends the process before the engine log gets the line.
    addons_test::Touch(folder.Path() / "blocker");
    const std::string blocked = folder / "blocker/error.log";
    const std::string engine = EngineLog();
    EXPECT_EXIT(
        {
            qx::SetLogPaths(blocked, engine, "");
            logit(LOG_ERROR, false, ERROR, 1, "f.cpp", 1, "Caller", "line");
        },
        ::testing::ExitedWithCode(1),
        "in logit\\(\\) \\(called from Caller\\(\\)\\): .*blocker/error.log file open error");
    EXPECT_FALSE(std::filesystem::exists(engine));
}

// A log that cannot be opened ends the process with a last line that names it as a box would: each name of
// its path in UTF-8 or in the code page as its own bytes are, and its acting letters by their numbers, so
// that one folder's odd byte neither garbles the names beside it nor reaches the terminal raw.
TEST_F(Logging, TheLastLineOfALogThatCannotBeOpenedShowsEachNameOfItsPathAsABoxDoes) {
    const std::string mixed = "jos\xC3\xA9/\xFF/";
    for (const auto& [stem, shown] : test_support::TerminalNames()) {
        if (stem.size() > 255) // more than a folder's name may hold
            continue;
        SCOPED_TRACE(shown);
        const std::string home = folder / (mixed + stem);
        addons_test::Touch(std::filesystem::path(home) / "blocker");
        const std::string blocked = home + "/blocker/engine.log";
        const std::string said = "in logit() (called from Caller()): " + folder.Path().string() +
                                 "/jos\xC3\xA9/\xC3\xBF/" + shown + "/blocker/engine.log file open error\n";
        const auto noActingByte = [](const std::string& printed) {
            return test_support::ActingBytes(printed).empty();
        };
        EXPECT_EXIT(
            {
                qx::SetLogPaths("", blocked, "");
                logit(LOG_ENGINE, false, ERROR, 1, "f.cpp", 1, "Caller", "line");
            },
            ::testing::ExitedWithCode(1),
            ::testing::AllOf(::testing::HasSubstr(said), ::testing::Truly(noActingByte)));
    }
}

TEST_F(Logging, MissingLogFolderIsCreated) {
    const std::string nested = folder / "Logs/deeper/engine.log";
    qx::SetLogPaths("", nested, "");
    logit(LOG_ENGINE, false, NOTICE, 2, "f.cpp", 1, "F", "made");
    EXPECT_EQ(ReadLines(nested).size(), 1u);
}

TEST_F(Logging, UnsetPathsWriteNothing) {
    qx::SetLogPaths("", "", "");
    for (int destination : {LOG_ERROR, LOG_ENGINE, LOG_AI})
        logit(destination, false, INFO, 1, "f.cpp", 1, "F", "lost");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_TRUE(qx::EngineLogPath().empty());
}

TEST_F(Logging, OverlongMessageIsCutAtTheBufferSize) {
    const std::string huge(3 * qx::LogLineSize, 'x');
    logit(LOG_ENGINE, true, INFO, 1, "f.cpp", 1, "F", "%s", huge.c_str());
    const std::string text = ReadText(EngineLog());
    EXPECT_EQ(text.size(), static_cast<size_t>(qx::LogLineSize - 1));
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text.substr(text.find("] ") + 2, text.size() - text.find("] ") - 3));
}

// A file's text reaches the log in the files' code page; every line is written, and shown, in UTF-8.
TEST_F(Logging, AFilesTextIsWrittenInUTF8AndUTF8StaysAsItIs) {
    struct Case {
        const char* argument;
        const char* written;
    };
    const Case cases[] = {
        {"Op\xE9ration Nord", "Op\xC3\xA9ration Nord"},
        {"\x93Marne\x94 \x80", "\xE2\x80\x9CMarne\xE2\x80\x9D \xE2\x82\xAC"},
        {"Saved\xE2\x80\xA6", "Saved\xE2\x80\xA6"},
        {"plain", "plain"},
        // A message that ends in a letter whose byte begins a longer UTF-8 letter keeps it: only a line
        // cut where it was full can end in part of a letter.
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"Ch\xE2", "Ch\xC3\xA2"},
        {"\xF0", "\xC3\xB0"},
        {"Pr\xC3", "Pr\xC3\x83"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(EngineLog());
        qx::CloseLogFiles();
        boxes.clear();
        logit(LOG_ENGINE, true, INFO, 1, "f.cpp", 1, "F", "Strategy Chosen %s", c.argument);
        const std::string message = std::string("Strategy Chosen ") + c.written;
        EXPECT_EQ(ReadText(EngineLog()), "2024-03-05 07:08:09 testmod: [INFO ID 1] " + message + "\n");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, message);
    }
    // A long text of the code page fills the line with whole letters, wherever the line's end falls.
    for (const char* shift : {"", "x", "xx"}) {
        std::filesystem::remove(EngineLog());
        qx::CloseLogFiles();
        const std::string ellipses(qx::LogLineSize, '\x85');
        logit(LOG_ENGINE, false, INFO, 1, "f.cpp", 1, "F", "%s%s", shift, ellipses.c_str());
        const std::string text = ReadText(EngineLog());
        EXPECT_GT(text.size(), qx::LogLineSize - 5u) << shift;
        EXPECT_LE(text.size(), qx::LogLineSize - 1u) << shift;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << shift;
        EXPECT_TRUE(filetext::WholeUtf8(text)) << shift;
    }
}

// A UTF-8 message longer than the line is cut before a letter the line has no room for: what is written
// is the message's own letters, never their bytes read as the files' code page, wherever the end falls.
TEST_F(Logging, ALongUTF8MessageIsCutOnAWholeLetterAndStaysAsItIs) {
    for (const std::string letter : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        for (const std::string shift : {"", "x", "xx", "xxx"}) {
            SCOPED_TRACE(std::to_string(letter.size()) + " bytes a letter, shifted by " + shift);
            std::filesystem::remove(EngineLog());
            qx::CloseLogFiles();
            boxes.clear();
            std::string letters;
            while (letters.size() < static_cast<size_t>(qx::LogLineSize))
                letters += letter;
            logit(LOG_ENGINE, true, INFO, 1, "f.cpp", 1, "F", "%s%s", shift.c_str(), letters.c_str());
            const std::string text = ReadText(EngineLog());
            const std::string head = "2024-03-05 07:08:09 testmod: [INFO ID 1] " + shift;
            ASSERT_EQ(text.substr(0, head.size()), head);
            EXPECT_EQ(text.find('\n'), text.size() - 1);
            const std::string written = text.substr(head.size(), text.size() - head.size() - 1);
            EXPECT_EQ(written, letters.substr(0, written.size()));
            EXPECT_EQ(written.size() % letter.size(), 0u);
            EXPECT_GT(written.size(), qx::LogLineSize - head.size() - 2 - letter.size());
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, shift + written);
        }
    }
}

TEST_F(Logging, PausesAutoScrollWhileTheBoxIsOpen) {
    bool duringBox = false;
    qx::SetMessageBoxHook([&](const char*, const char*, unsigned) {
        duringBox = qx::_pause_auto_scrollX;
        return IDOK;
    });
    logit(LOG_AI, true, WARNING, 100, "f.cpp", 1, "F", "scroll bars");
    EXPECT_FALSE(duringBox);
    qx::_scrolling_type = 1;
    logit(LOG_AI, true, WARNING, 100, "f.cpp", 1, "F", "edge scrolling");
    EXPECT_TRUE(duringBox);
    EXPECT_FALSE(qx::_pause_auto_scrollX);
}

TEST_F(Logging, ExitWritesTheLineThenEndsWithCodeOne) {
    const std::string error = ErrorLog();
    EXPECT_EXIT(
        {
            qx::_test_mode = true;
            qx::SetLogPaths(error, "", "");
            logit_exit(LOG_ERROR, true, ERROR, ID_ALLOC, "f.cpp", 1, "F", "calloc() failure");
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_NE(ReadText(error).find("[ERROR ID 200] (f.cpp, line 1, F()) calloc() failure"),
              std::string::npos);
}

TEST_F(Logging, SetLogLevelReportsAChangeOnly) {
    EXPECT_EQ(SetLogLevel(1), 1);
    EXPECT_TRUE(boxes.empty());
    qx::_loglevel = 0;
    EXPECT_EQ(SetLogLevel(3), 3);
    EXPECT_EQ(qx::_loglevel, 3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "INFO");
    // The first call traces both ways at level 1; the second enters at level 0 and exits at level 3.
    qx::FlushLogFiles();
    const auto lines = ReadLines(EngineLog());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("[TRACE ID 2011]"), std::string::npos);
    EXPECT_NE(lines[1].find("[TRACE ID 2012]"), std::string::npos);
    EXPECT_EQ(lines[2],
              "2024-03-05 07:08:09 testmod: [INFO ID 1] in SetLogLevel(), old log level 0, new log level 3");
    EXPECT_NE(lines[3].find("[TRACE ID 2012]"), std::string::npos);
    EXPECT_EQ(boxes[0].text, "in SetLogLevel(), old log level 0, new log level 3");
}

// Trace and DEBUG lines wait in the buffer; the next INFO, WARNING or ERROR line writes them first and
// is on disk itself when logit returns.
TEST_F(Logging, WaitingLinesReachTheFileBeforeTheNextErrorLine) {
    qx::_loglevel = 2;
    ProbeAtTier<1>();
    logit(LOG_ENGINE, false, DEBUG, 0, "f.cpp", 3, "F", "in %s(), detail %d", "F", 7);
    EXPECT_FALSE(std::filesystem::exists(EngineLog()) && !ReadText(EngineLog()).empty());
    logit(LOG_ERROR, false, ERROR, ID_DATA, "f.cpp", 4, "F", "%s is empty", "x.oob");
    const std::vector<std::string> lines = ReadLines(EngineLog());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("[TRACE ID 2011]"), std::string::npos);
    EXPECT_NE(lines[1].find("[TRACE ID 2012]"), std::string::npos);
    EXPECT_EQ(lines[2], "2024-03-05 07:08:09 testmod: [DEBUG ID 0] (f.cpp, line 3, F()) in F(), detail 7");
    EXPECT_EQ(lines[3], "2024-03-05 07:08:09 testmod: [ERROR ID 1000] (f.cpp, line 4, F()) x.oob is empty");
    EXPECT_EQ(ReadLines(ErrorLog()), std::vector<std::string>{lines[3]});
}

// The buffer is written when the process ends through logit_exit, through exit and on a fatal signal.
TEST_F(Logging, WaitingLinesSurviveTheEndOfTheProcess) {
    const std::string engine = EngineLog();
    auto startWaiting = [&engine] {
        qx::_loglevel = 1;
        qx::SetLogPaths("", engine, "");
        ProbeAtTier<1>();
    };
    std::filesystem::remove(engine);
    EXPECT_EXIT(
        {
            startWaiting();
            logit_exit(LOG_STDERR, false, ERROR, ID_ALLOC, "f.cpp", 1, "F", "calloc() failure");
        },
        ::testing::ExitedWithCode(1), "calloc");
    EXPECT_EQ(ReadLines(engine).size(), 2u) << "logit_exit";
    std::filesystem::remove(engine);
    EXPECT_EXIT(
        {
            startWaiting();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(ReadLines(engine).size(), 2u) << "exit";
    std::filesystem::remove(engine);
    EXPECT_EXIT(
        {
            startWaiting();
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(ReadLines(engine).size(), 2u) << "a fatal signal";
}

// Many waiting lines: the buffer fills and is written out whole, in order.
TEST_F(Logging, AFullBufferIsWrittenInOrder) {
    qx::_loglevel = 1;
    for (int i = 0; i < 5000; ++i)
        ProbeAtTier<1>();
    qx::FlushLogFiles();
    const std::vector<std::string> lines = ReadLines(EngineLog());
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_NE(lines[0].find("[TRACE ID 2011] (LoggingTest.cpp, line "), std::string::npos);
    EXPECT_NE(lines[1].find("[TRACE ID 2012] (LoggingTest.cpp, line "), std::string::npos);
    for (size_t i = 2; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i], lines[i % 2]) << i;
    }
}

TEST_F(Logging, ModuleAndProgramNames) {
    struct Case {
        const char* path;
        const char* module;
        const char* program;
    };
    for (const Case& c : {Case{"C:\\Games\\Qx\\qxedit.exe", "qxedit.exe", "qxedit"},
                          Case{"/usr/local/bin/morvane", "morvane", "morvane"},
                          Case{"plain", "plain", "plain"}, Case{"/opt/x.y/tool.bin", "tool.bin", "tool"}}) {
        qx::SetModuleNameFrom(c.path);
        EXPECT_STREQ(qx::ModuleName(), c.module);
        EXPECT_STREQ(ProgramName(), c.program);
    }
}
