#include "LastBox.h"
#include "MessageBox.h"
#include "PlatformTestSupport.h"
#include "PlatformTypes.h"
#include "xmfc/FileDialog.h"
#include "xmfc/Window.h"

#include <QDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// A socket bound in a short folder of its own under /tmp: a socket's path holds at most 107 bytes, which a
// folder under a long TMPDIR passes. The folder goes with it.
class BoundSocket {
public:
    BoundSocket() {
        char folder[] = "/tmp/qx-socket-XXXXXX";
        if (!::mkdtemp(folder))
            return;
        folder_ = folder;
        path_ = folder_ + "/socket.btl";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path_.c_str());
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        bound_ = socket_ >= 0 &&
                 ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~BoundSocket() {
        if (socket_ >= 0)
            ::close(socket_);
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    bool Bound() const { return bound_; }
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
    int socket_ = -1;
    bool bound_ = false;
};

// A document of numbers, one a line; a read fails at the first line that is not a number.
class NumbersWindow : public XCWindow {
public:
    using XCWindow::XCWindow;

    void NewData() override {
        ++newDocuments;
        if (keepOnNew)
            KeepDocument();
    }
    bool ReadData(std::istream& in, const char* path) override {
        ++reads;
        if (cancelRead) {
            CancelRead();
            return false;
        }
        std::vector<int> read;
        int value = 0;
        while (in >> value)
            read.push_back(value);
        if (!in.eof())
            return false;
        numbers = read;
        return true;
    }
    bool WriteData(std::ostream& out) override {
        // As the programs' writers do: the caption takes the name being written.
        UpdateTitle();
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (static_cast<int>(i) == failWriteAt)
                return false;
            out << numbers[i] << "\n";
        }
        return true;
    }
    void OpenData(XCData& descriptor) override {
        descriptor.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
        descriptor.SetFilter("Battle Files (*.btl)|*.btl|");
        descriptor.SetDefaultExtension("btl");
        descriptor.SetDefaultName("Saves\\battle.btl");
        descriptor.SetFolder("Saves");
    }
    void SaveData(XCData& descriptor) override {
        OpenData(descriptor);
        descriptor.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    }
    void OnTimer(int id) override { timerIds.push_back(id); }
    void UpdateTitle() override { caption = Title().c_str(); }

    void Modify() { modified = true; }

    std::vector<int> numbers;
    std::vector<int> timerIds;
    std::string caption; // the name the caption shows
    int reads = 0;
    int newDocuments = 0;
    int failWriteAt = -1;
    bool keepOnNew = false;  // NewData begins no new document, as a cancelled choice
    bool cancelRead = false; // ReadData is cancelled at a question of its own
};

class WindowFileTest : public platformtest::ScriptedFixture {
protected:
    std::string Write(const char* name, const std::string& text) {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The files a save left beside its target.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString()))
            if (entry.path().filename().string().starts_with("battle.btl."))
                names.push_back(entry.path().filename().string());
        return names;
    }

    NumbersWindow window;
};

TEST_F(WindowFileTest, CanCloseAsksAboutUnsavedChanges) {
    struct Case {
        int answer;
        bool saveFails;
        bool expected;
        bool modifiedAfter;
    };
    const Case cases[] = {
        {IDYES, false, true, false}, // saved, then closed
        {IDYES, true, false, true},  // the save failed: stay
        {IDNO, false, true, false},  // changes given up
        {IDCANCEL, false, false, true},
    };
    for (const Case& c : cases) {
        NumbersWindow document(Write("doc.btl", "1\n").c_str());
        document.numbers = {5, 6};
        document.failWriteAt = c.saveFails ? 0 : -1;
        document.Modify();
        ui.AnswerBox(c.answer);
        const size_t asked = ui.Questions().size();
        EXPECT_EQ(document.CanClose(), c.expected) << c.answer;
        EXPECT_EQ(document.IsModified(), c.modifiedAfter) << c.answer;
        ASSERT_GT(ui.Questions().size(), asked);
        const auto& question = ui.Questions()[asked];
        EXPECT_EQ(question.text, "Do you want to save the current file?");
        EXPECT_EQ(question.caption, "File Has Changed");
        EXPECT_EQ(question.type, unsigned{MB_ICONQUESTION | MB_YESNOCANCEL});
        EXPECT_EQ(Read(Path("doc.btl")), c.answer == IDYES && !c.saveFails ? "5\n6\n" : "1\n") << c.answer;
    }
    EXPECT_TRUE(ui.Exhausted());
}

// A document whose folder cannot be written (here: gone, which holds for every user) still asks before
// its changes are given up, and Yes offers another place to save them.
TEST_F(WindowFileTest, CanCloseInAFolderThatCannotBeWrittenAsksAndOffersSaveAs) {
    struct Case {
        int answer;
        bool expected;
        bool savedElsewhere;
    };
    const Case cases[] = {
        {IDYES, true, true},
        {IDNO, true, false},
        {IDCANCEL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::filesystem::create_directories(Path("gone"));
        const std::string path = Write("gone/doc.btl", "1\n");
        NumbersWindow document(path.c_str());
        document.numbers = {5, 6};
        document.Modify();
        std::filesystem::remove_all(Path("gone"));
        const std::string elsewhere = Path("rescued.btl");
        std::filesystem::remove(elsewhere);
        ui.AnswerBox(c.answer);
        if (c.answer == IDYES)
            ui.AnswerFile(elsewhere);
        const size_t asked = ui.Questions().size();
        const size_t files = ui.FileRequests().size();
        EXPECT_EQ(document.CanClose(), c.expected);
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_EQ(ui.Questions()[asked].text, "Do you want to save the current file?");
        EXPECT_EQ(ui.FileRequests().size(), files + (c.savedElsewhere ? 1u : 0u));
        EXPECT_EQ(std::filesystem::exists(elsewhere), c.savedElsewhere);
        if (c.savedElsewhere) {
            EXPECT_EQ(Read(elsewhere), "5\n6\n");
        }
        EXPECT_TRUE(ui.Exhausted());
    }
}

// Changes let go for a file that then does not open are kept, and marked, unless the question before
// the open saved them: a saved document is not marked modified again.
TEST_F(WindowFileTest, OpenMarksKeptChangesOnlyWhenTheyWereNotSaved) {
    enum class Choice { Cancel, Unreadable, None };
    struct Case {
        int answer;
        bool saveFails;
        Choice choice; // what the open dialog gets; None: it does not come
        bool modifiedAfter;
    };
    const Case cases[] = {
        {IDYES, false, Choice::Cancel, false}, {IDYES, false, Choice::Unreadable, false},
        {IDNO, false, Choice::Cancel, true},   {IDNO, false, Choice::Unreadable, true},
        {IDYES, true, Choice::None, true}, // the save failed: no open
    };
    const std::string unreadable = Write("bad.btl", "x\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << static_cast<int>(c.choice));
        NumbersWindow document(Write("doc.btl", "1\n").c_str());
        document.numbers = {5};
        document.failWriteAt = c.saveFails ? 0 : -1;
        document.Modify();
        ui.AnswerBox(c.answer);
        if (c.choice == Choice::Cancel)
            ui.CancelFile();
        else if (c.choice == Choice::Unreadable)
            ui.AnswerFile(unreadable);
        document.OnFileOpen();
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_EQ(document.IsModified(), c.modifiedAfter);
        EXPECT_EQ(Read(Path("doc.btl")), c.answer == IDYES && !c.saveFails ? "5\n" : "1\n");
    }
}

TEST_F(WindowFileTest, CanCloseAsksNothingInTestModeOrWithoutChanges) {
    EXPECT_TRUE(window.CanClose());
    window.Modify();
    qx::_test_mode = true;
    EXPECT_TRUE(window.CanClose());
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(WindowFileTest, ExitGoesThroughCanClose) {
    window.show();
    window.Modify();
    ui.AnswerBox(IDCANCEL);
    window.OnFileExit();
    EXPECT_TRUE(window.isVisible()) << "exit is posted, not run at once";
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ui.Questions().size(), 1u);
    ui.AnswerBox(IDNO);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

// A file that is not there, cannot be opened or does not read is named in one plain box, with why; the
// box comes once the window's document is its own again, so nothing read off the window while it is
// open names the refused file.
TEST_F(WindowFileTest, ARefusedOpenIsNamedInABoxOnceTheDocumentIsBack) {
    const std::string old = Write("old.btl", "1\n2\n");
    ASSERT_TRUE(window.OpenFile(old.c_str(), "old.btl"));
    // A socket is there, but no file opens on it.
    const BoundSocket socket;
    ASSERT_TRUE(socket.Bound());
    const std::string& socketPath = socket.Path();
    const struct {
        std::string path;
        const char* reason;
        int reads;
    } cases[] = {
        {Path("gone.btl"), "could not be opened.\nThere is no file of that name.", 0},
        {socketPath, "could not be opened.\nThe file is there, but it cannot be read (", 0},
        {Write("bad.btl", "1\nfifty\n"), "could not be read.\nThe data at or before line 2", 1},
    };
    ui.Watch([this] { return std::string(window.Filename()) + " " + window.Title().c_str(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const int reads = window.reads;
        const size_t asked = ui.Questions().size();
        ui.AnswerFile(c.path);
        window.OnFileOpen();
        EXPECT_EQ(window.reads, reads + c.reads);
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_EQ(test_support::LastBox(ui).text.rfind(c.path + " " + c.reason, 0), 0u)
            << test_support::LastBox(ui).text;
        EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
        EXPECT_EQ(ui.SeenAtBoxes().back(), old + " old.btl") << "the document while the box was open";
        EXPECT_EQ(std::string(window.Filename()), old);
        EXPECT_EQ(std::string(window.Title()), "old.btl");
        EXPECT_EQ(window.numbers, (std::vector<int>{1, 2}));
    }
    EXPECT_FALSE(Asked("ID 10")) << "the boxes hold no log line";
}

TEST_F(WindowFileTest, AReadFailureReportsItsLineAndRestoresTheOldName) {
    const std::string old = Write("old.btl", "1\n2\n");
    ASSERT_TRUE(window.OpenFile(old.c_str(), "old.btl"));
    const std::string bad = Write("bad.btl", "10\n20\n30\n40\nfifty\n60\n");
    ui.AnswerFile(bad);
    window.OnFileOpen();
    EXPECT_TRUE(
        Asked(bad + " could not be read.\nThe data at or before line 5 is not what the file should hold."));
    EXPECT_EQ(std::string(window.Filename()), old);
    EXPECT_EQ(std::string(window.Title()), "old.btl");
    EXPECT_EQ(window.numbers, (std::vector<int>{1, 2}));

    window.Modify();
    EXPECT_FALSE(window.OpenFile(bad.c_str(), "bad.btl"));
    EXPECT_TRUE(window.IsModified()) << "a failed read leaves the modified flag as it was";
    EXPECT_EQ(std::string(window.Filename()), old);

    // The next save goes to the old file: the file that failed to read stays as it was.
    window.numbers = {7};
    window.OnFileSave();
    EXPECT_EQ(Read(bad), "10\n20\n30\n40\nfifty\n60\n");
    EXPECT_EQ(Read(old), "7\n");
}

TEST_F(WindowFileTest, OpeningAGoodFileMakesItTheDocument) {
    const std::string good = Write("good.btl", "3\r\n4\r\n");
    window.Modify();
    ui.AnswerBox(IDNO);
    ui.AnswerFile(good);
    window.OnFileOpen();
    EXPECT_EQ(window.numbers, (std::vector<int>{3, 4}));
    EXPECT_EQ(std::string(window.Filename()), good);
    EXPECT_EQ(std::string(window.Title()), "good.btl");
    EXPECT_FALSE(window.IsModified());
    EXPECT_FALSE(qx::_pause_auto_scrollX);
}

TEST_F(WindowFileTest, CancellingTheOpenDialogChangesNothing) {
    ui.CancelFile();
    window.OnFileOpen();
    EXPECT_EQ(window.reads, 0);
    EXPECT_TRUE(window.Filename().IsBlank());
}

TEST_F(WindowFileTest, SaveAsIntoAMissingFolderReportsAnOpenErrorAndStaysModified) {
    window.numbers = {1};
    window.Modify();
    const std::string target = Path("no such folder/battle.btl");
    ui.AnswerFile(target);
    window.OnFileSaveAs();
    EXPECT_TRUE(Asked(target + " cannot be written: No such file or directory."));
    EXPECT_FALSE(Asked("ID 102")) << "the box holds no log line";
    EXPECT_TRUE(window.IsModified());
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(WindowFileTest, AFailedWriteLeavesThePreviousFileIntact) {
    const std::string target = Write("battle.btl", "old content\n");
    window.numbers = {1, 2, 3};
    window.failWriteAt = 2; // two lines written, then the writer gives up
    window.Modify();
    ui.AnswerFile(target);
    window.OnFileSaveAs();
    EXPECT_TRUE(Asked(target + " cannot be written"));
    EXPECT_EQ(Read(target), "old content\n");
    EXPECT_TRUE(window.IsModified());
    EXPECT_TRUE(Leftovers().empty()) << "no temporary file is left";
}

// A Save As that cannot write leaves the document the name it had, in the caption too, whichever step
// failed: the next Save goes where the document came from, or asks for a name again, instead of failing
// on the refused name.
TEST_F(WindowFileTest, AFailedSaveAsKeepsTheNameItHad) {
    enum class Failure { MissingFolder, WriterGivesUp, ReadOnlyTarget };
    struct Case {
        const char* what;
        Failure failure;
        bool named;
    };
    const Case cases[] = {
        {"a missing folder, named", Failure::MissingFolder, true},
        {"a missing folder, unnamed", Failure::MissingFolder, false},
        {"the writer gives up, named", Failure::WriterGivesUp, true},
        {"the writer gives up, unnamed", Failure::WriterGivesUp, false},
        {"a read-only target, named", Failure::ReadOnlyTarget, true},
        {"a read-only target, unnamed", Failure::ReadOnlyTarget, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumbersWindow document;
        const std::string home = Write("home.btl", "1\n");
        if (c.named) {
            ASSERT_TRUE(document.OpenFile(home.c_str(), "home.btl"));
        }
        document.UpdateTitle();
        document.numbers = {1, 2};
        document.Modify();
        std::string target = Path("refused.btl");
        std::filesystem::remove(target);
        if (c.failure == Failure::MissingFolder)
            target = Path("no such folder/refused.btl");
        if (c.failure == Failure::WriterGivesUp)
            document.failWriteAt = 1;
        if (c.failure == Failure::ReadOnlyTarget) {
            Write("refused.btl", "0\n");
            ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
        }
        ui.AnswerFile(target);
        document.OnFileSaveAs();
        EXPECT_TRUE(Asked(target + " cannot be written"));
        EXPECT_EQ(std::string(document.Filename()), c.named ? home : "");
        EXPECT_EQ(std::string(document.Title()), c.named ? "home.btl" : "");
        EXPECT_EQ(document.caption, c.named ? "home.btl" : "");
        EXPECT_TRUE(document.IsModified());

        document.failWriteAt = -1;
        const std::string chosen = Path("chosen.btl");
        if (!c.named)
            ui.AnswerFile(chosen);
        const size_t asked = ui.Questions().size();
        document.OnFileSave();
        EXPECT_EQ(ui.Questions().size(), asked) << test_support::LastBox(ui).text;
        EXPECT_FALSE(document.IsModified());
        EXPECT_EQ(Read(c.named ? home : chosen), "1\n2\n");
        EXPECT_TRUE(ui.Exhausted());
        ::chmod(Path("refused.btl").c_str(), 0644);
        document.SetModified(false);
    }
}

// A file its owner made read-only is not replaced behind their back, whoever runs the program; the box
// says why it cannot be written rather than naming a step of the save.
TEST_F(WindowFileTest, SavingOverAReadOnlyFileSaysItCannotBeWrittenAndWhy) {
    const std::string target = Write("battle.btl", "1\n");
    ASSERT_TRUE(window.OpenFile(target.c_str(), "battle.btl"));
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    window.numbers = {8, 9};
    window.Modify();
    window.OnFileSave();
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ(test_support::LastBox(ui).text, target + " cannot be written: the file is read-only.");
    EXPECT_FALSE(Asked("close error"));
    EXPECT_EQ(Read(target), "1\n");
    EXPECT_TRUE(window.IsModified());
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(WindowFileTest, ASaveReplacesTheFileAndKeepsItsPermissions) {
    const std::string target = Write("battle.btl", "1\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(window.OpenFile(target.c_str(), "battle.btl"));
    window.numbers = {8, 9};
    window.Modify();
    window.OnFileSave();
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(Read(target), "8\n9\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_TRUE(ui.FileRequests().empty()) << "a named document saves without a dialog";
}

TEST_F(WindowFileTest, SaveOfAnUnnamedDocumentAsksForAName) {
    window.numbers = {4};
    window.Modify();
    ui.AnswerFile(Path("new.btl"));
    window.OnFileSave();
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_TRUE(ui.FileRequests()[0].save);
    EXPECT_EQ(ui.FileRequests()[0].flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR);
    EXPECT_EQ(Read(Path("new.btl")), "4\n");
    EXPECT_EQ(std::string(window.Title()), "new.btl");
    EXPECT_FALSE(window.IsModified());
}

TEST_F(WindowFileTest, TheOpenDialogOpensInTheDataFolder) {
    const platformtest::HomeFolder home(folder.path().toStdString());
    ASSERT_TRUE(QDir(folder.path()).mkpath("SAVES"));
    ui.CancelFile();
    window.OnFileOpen();
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    const qx::FileRequest& request = ui.FileRequests()[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.folder, Path("SAVES"));
    EXPECT_EQ(request.initialName, Path("SAVES/battle.btl"));
    EXPECT_EQ(request.filter, "Battle Files (*.btl)|*.btl|");
    EXPECT_EQ(request.defaultExtension, "btl");
    EXPECT_EQ(request.flags, 4108);
    EXPECT_EQ(request.owner, &window);
}

TEST_F(WindowFileTest, NewAsksFirstThenStartsAnEmptyDocument) {
    const std::string old = Write("old.btl", "1\n");
    ASSERT_TRUE(window.OpenFile(old.c_str(), "old.btl"));
    window.SetFolder("Saves");
    window.Modify();
    ui.AnswerBox(IDCANCEL);
    window.OnFileNew();
    EXPECT_EQ(window.newDocuments, 0);
    EXPECT_EQ(std::string(window.Filename()), old);
    ui.AnswerBox(IDNO);
    window.OnFileNew();
    EXPECT_EQ(window.newDocuments, 1);
    EXPECT_TRUE(window.Filename().IsBlank());
    EXPECT_TRUE(window.Title().IsBlank());
    EXPECT_TRUE(window.Folder().IsBlank());
    EXPECT_FALSE(window.IsModified());
}

// A New whose program began no new document (its choice cancelled) gives the name, title, folder and
// changed mark back as the save question left them: changes let go are marked again, a save at the
// question stands with its name.
TEST_F(WindowFileTest, ANewThatBeginsNothingKeepsTheNameAndTheMark) {
    struct Case {
        bool changed;
        int answer;          // to the save question, when the document is changed
        const char* savedAs; // the Save As of an unnamed document answered with this name
        bool modifiedAfter;
    };
    const Case cases[] = {
        {false, 0, nullptr, false},
        {true, IDNO, nullptr, true},
        {true, IDYES, nullptr, false},
        {true, IDYES, "named.btl", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + (c.savedAs ? " save as" : ""));
        NumbersWindow document;
        document.keepOnNew = true;
        std::string name;
        if (!c.savedAs) {
            name = Write("old.btl", "1\n");
            ASSERT_TRUE(document.OpenFile(name.c_str(), "old.btl"));
        } else {
            name = Path(c.savedAs);
            ui.AnswerFile(name);
        }
        // An unnamed document is saved into the data folder, which must be there for the question to come.
        const std::string dataFolder = c.savedAs ? folder.path().toStdString() : "Saves";
        document.SetFolder(dataFolder.c_str());
        if (c.changed) {
            document.Modify();
            ui.AnswerBox(c.answer);
        }
        document.OnFileNew();
        EXPECT_EQ(document.newDocuments, 1);
        EXPECT_EQ(std::string(document.Filename()), name);
        EXPECT_EQ(std::string(document.Title()), c.savedAs ? c.savedAs : "old.btl");
        EXPECT_EQ(std::string(document.Folder()), dataFolder);
        EXPECT_EQ(document.IsModified(), c.modifiedAfter);
        EXPECT_TRUE(ui.Exhausted());
    }
}

// A read the program's reader cancelled at a question of its own is no data error: nothing is told, and
// the document keeps its name.
TEST_F(WindowFileTest, ACancelledReadTellsNothingAndKeepsTheDocument) {
    const std::string old = Write("old.btl", "1\n");
    ASSERT_TRUE(window.OpenFile(old.c_str(), "old.btl"));
    const std::string other = Write("other.btl", "2\n");
    window.cancelRead = true;
    const size_t asked = ui.Questions().size();
    EXPECT_FALSE(window.OpenFile(other.c_str(), "other.btl"));
    EXPECT_EQ(ui.Questions().size(), asked);
    EXPECT_EQ(std::string(window.Filename()), old);
    window.cancelRead = false;
    const std::string bad = Write("bad.btl", "x\n");
    EXPECT_FALSE(window.OpenFile(bad.c_str(), "bad.btl"));
    EXPECT_EQ(ui.Questions().size(), asked + 1) << "a read refused afterwards is told again";
}

TEST_F(WindowFileTest, WindowTimersReachOnTimerByTheirIds) {
    window.SetTimer(6, 0);
    window.SetTimer(2, 0);
    platformtest::RunUntil([this] { return window.timerIds.size() >= 2; });
    window.KillTimer(6);
    window.KillTimer(2);
    ASSERT_GE(window.timerIds.size(), 2u);
    EXPECT_NE(std::find(window.timerIds.begin(), window.timerIds.end(), 6), window.timerIds.end());
    EXPECT_NE(std::find(window.timerIds.begin(), window.timerIds.end(), 2), window.timerIds.end());
}

TEST(InitialFileName, ProposedNamesDropTheDefaultNamesOwnFolder) {
    platformtest::EnsureApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Saves"));
    const platformtest::HomeFolder home(folder.path().toStdString());
    const std::string working = std::filesystem::current_path().string();
    const std::string saves = folder.path().toStdString() + "/Saves";
    EXPECT_EQ(InitialFileName("Saves", "Scenarios\\main.btl", "btl"), saves + "/main.btl");
    EXPECT_EQ(InitialFileName("saves", "main.btl", "btl"), saves + "/main.btl");
    EXPECT_EQ(InitialFileName("Saves", "", "scn"), working + "/*.scn");
    EXPECT_EQ(InitialFileName("Saves", nullptr, "scn"), working + "/*.scn");
    EXPECT_EQ(InitialFileName("Saves", "Saves\\", "btl"), saves + "/*.btl");
}

} // namespace
