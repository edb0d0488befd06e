#include "LastBox.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "QxparamTestSupport.h"
#include "ShownFileNames.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace {

using qxparamtest::RecordText;
using qxparamtest::WholeFile;

class MainWindowTest : public qxparamtest::WindowFixture {
protected:
    // Sizes the window so that its client area is the given height, the form's full width showing.
    void SetClientHeight(int height) {
        window->resize(window->Root().GetWidth() + 100, 600);
        qxparamtest::Settle();
        for (int i = 0; i < 4 && window->Client()->height() != height; ++i) {
            window->resize(window->width(), window->height() + height - window->Client()->height());
            qxparamtest::Settle();
        }
        ASSERT_EQ(window->Client()->height(), height);
    }
    void Wheel(int delta) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &wheel);
    }
};

TEST_F(MainWindowTest, StartAsksForAFileOnceAndCancelLeavesANewForm) {
    Start();
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    const qx::FileRequest& request = ui.FileRequests()[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.folder, home + "/Data");
    EXPECT_EQ(request.initialName, home + "/Data/*.pdt");
    EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
    EXPECT_EQ(request.filter, "Parameter Data Files (*.pdt)|*.pdt|");
    EXPECT_EQ(request.defaultExtension, "pdt");
    window->hide();
    window->show();
    qxparamtest::Settle();
    EXPECT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_TRUE(window->Filename().IsBlank());
    EXPECT_EQ(window->windowTitle(), "Dellmark Parameter Data Editor");
    EXPECT_EQ(RecordText(window->Record()), RecordText(Pdata()));
    EXPECT_EQ(Leaf("Dawn").intField->GetValue(), Pdata().dawn);
    EXPECT_FALSE(window->Root().IsModified());
    EXPECT_TRUE(window->CanClose());
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(MainWindowTest, OpeningShowsTheFileAndItsNameInTheTitle) {
    const std::string path = CopyDemo();
    ui.AnswerFile(path);
    Start();
    EXPECT_EQ(window->windowTitle(), "Dellmark Parameter Data Editor - morvane.pdt");
    Pdata demo;
    ASSERT_TRUE(demo.ReadFile(path.c_str()));
    EXPECT_EQ(RecordText(window->Record()), RecordText(demo));
    EXPECT_EQ(Leaf("Max Stacking").intField->GetValue(), demo.maxStacking);
    EXPECT_FALSE(window->Root().IsModified());
}

// The title shows the file's name with each letter that acts, or shows nothing, as its number.
TEST_F(MainWindowTest, TheTitleShowsANamesActingLettersByNumber) {
    for (const auto& [stem, shown] : test_support::ShownFileNames()) {
        SCOPED_TRACE(shown);
        window.reset();
        ui.AnswerFile(CopyDemo((stem + ".pdt").c_str()));
        Start();
        EXPECT_EQ(window->windowTitle().toStdString(), "Dellmark Parameter Data Editor - " + shown + ".pdt");
    }
}

// A file Open refuses is named in one box with why, and the form is kept; the caption names the document
// the form holds, while the box is open and after it, at the start and at File > Open alike.
TEST_F(MainWindowTest, ARefusedFileIsNamedInABoxAndTheCaptionKeepsTheDocument) {
    const std::string good = CopyDemo();
    std::string text = WholeFile(good);
    text.replace(text.find("\n") + 1, 1, "x");
    const std::string bad = DataFile("bad.pdt");
    std::ofstream(bad) << text;
    const struct {
        std::string refused;
        const char* box; // after the file's name
    } files[] = {
        {bad, " could not be read.\nThe data at or before line 2 is not what the file should hold."},
        {DataFile("missing.pdt"), " could not be opened.\nThere is no file of that name."},
    };
    ui.Watch([this] { return window ? window->windowTitle().toStdString() : std::string(); });
    for (const auto& f : files) {
        for (const bool atStart : {true, false}) {
            SCOPED_TRACE(f.refused + (atStart ? " at the start" : " at File > Open"));
            window.reset();
            const size_t asked = ui.Questions().size();
            ui.AnswerFile(atStart ? f.refused : good);
            Start();
            if (!atStart) {
                ASSERT_EQ(ui.Questions().size(), asked);
                ui.AnswerFile(f.refused);
                window->Commands().Execute(102);
            }
            const std::string caption =
                atStart ? "Dellmark Parameter Data Editor" : "Dellmark Parameter Data Editor - morvane.pdt";
            ASSERT_EQ(ui.Questions().size(), asked + 1);
            EXPECT_EQ(test_support::LastBox(ui).text, f.refused + f.box);
            EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
            EXPECT_EQ(ui.SeenAtBoxes().back(), caption) << "the caption while the box was open";
            EXPECT_EQ(window->windowTitle().toStdString(), caption);
            EXPECT_EQ(window->Filename(), CharString(atStart ? "" : good.c_str()));
            EXPECT_EQ(RecordText(window->Record()), atStart ? RecordText(Pdata()) : WholeFile(good));
        }
    }
}

TEST_F(MainWindowTest, SavingAnUntitledFormOffersMainPdtInData) {
    Start();
    Type(Leaf("Dawn"), "4");
    const std::string path = DataFile("main.pdt");
    ui.AnswerFile(path);
    window->Commands().Execute(103);
    ASSERT_EQ(ui.FileRequests().size(), 2u);
    const qx::FileRequest& request = ui.FileRequests()[1];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.initialName, home + "/Data/main.pdt");
    EXPECT_EQ(request.folder, home + "/Data");
    EXPECT_EQ(request.defaultExtension, "pdt");
    Pdata saved;
    ASSERT_TRUE(saved.ReadFile(path.c_str()));
    EXPECT_EQ(saved.dawn, 4);
    EXPECT_EQ(window->windowTitle(), "Dellmark Parameter Data Editor - main.pdt");
    EXPECT_FALSE(window->Root().IsModified());
    EXPECT_TRUE(window->CanClose());
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(MainWindowTest, ClosingAfterAnEditAndAnsweringNoWritesNothing) {
    const std::string path = CopyDemo();
    ui.AnswerFile(path);
    Start();
    const std::string before = WholeFile(path);
    Type(Leaf("Dawn"), "1");
    ui.AnswerBox(IDNO);
    EXPECT_TRUE(window->close());
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0].text, "Do you want to save the current file?");
    EXPECT_EQ(ui.Questions()[0].caption, "File Has Changed");
    EXPECT_EQ(WholeFile(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home + "/Data"), {}), 1);
}

TEST_F(MainWindowTest, CancelKeepsTheWindowAndYesSaves) {
    const std::string path = CopyDemo();
    ui.AnswerFile(path);
    Start();
    Type(Leaf("Dawn"), "2");
    ui.AnswerBox(IDCANCEL);
    EXPECT_FALSE(window->close());
    ui.AnswerBox(IDYES);
    EXPECT_TRUE(window->close());
    Pdata saved;
    ASSERT_TRUE(saved.ReadFile(path.c_str()));
    EXPECT_EQ(saved.dawn, 2);
}

// The editor works in the title's home folder; a home folder the user cannot write to does not mean
// the data folder cannot be saved into, and a data folder that cannot be written still leaves the edit
// to be saved elsewhere: either way the edit is not dropped without a question. Root writes into any
// folder there is, so the folder that cannot be written to here is one that is gone.
TEST_F(MainWindowTest, AFolderThatCannotBeWrittenStillAsksBeforeDroppingAnEdit) {
    for (const std::string gone : {"file", "home"}) {
        SCOPED_TRACE("the " + gone + " folder is gone");
        const std::string data = folder.path().toStdString() + "/elsewhere-" + gone;
        std::filesystem::create_directories(data);
        const std::string path = data + "/morvane.pdt";
        std::filesystem::copy_file(qxparamtest::DemoParameters, path);
        window.reset();
        ui.AnswerFile(path);
        Start();
        Type(Leaf("Dawn"), "3");
        std::filesystem::remove_all(gone == "home" ? home : data);
        const size_t questions = ui.Questions().size();
        ui.AnswerBox(IDCANCEL);
        EXPECT_FALSE(window->CanClose());
        ASSERT_EQ(ui.Questions().size(), questions + 1);
        EXPECT_EQ(test_support::LastBox(ui).text, "Do you want to save the current file?");
    }
}

// The framework writes beside the file and renames; a save that fails must leave the old file and
// keep the edits marked, so that closing still asks. A file-size limit makes the write fail, even for
// a user who may write anywhere.
TEST_F(MainWindowTest, AFailedSaveKeepsTheFileAndTheEdits) {
    const std::string path = CopyDemo();
    ui.AnswerFile(path);
    Start();
    const std::string before = WholeFile(path);
    Type(Leaf("Dawn"), "6");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    window->Commands().Execute(103);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_TRUE(Asked(path + " cannot be written: File too large.")) << test_support::LastBox(ui).text;
    EXPECT_EQ(WholeFile(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home + "/Data"), {}), 1);
    EXPECT_EQ(Leaf("Dawn").intField->EditControl()->text(), "6");
    EXPECT_TRUE(window->IsModified());
    ui.AnswerBox(IDNO);
    EXPECT_TRUE(window->CanClose());
    EXPECT_TRUE(Asked("Do you want to save the current file?"));
}

// What does not read as a number would be saved as 0 without a word: Save, Save As and the save of
// closing refuse it and name the field.
TEST_F(MainWindowTest, AFieldThatIsNotANumberIsNamedAndNothingIsSaved) {
    const std::string path = CopyDemo();
    ui.AnswerFile(path);
    Start();
    const std::string before = WholeFile(path);
    struct Case {
        const char* label;
        const char* text;
        int command;
        const char* box;
    };
    const Case cases[] = {
        {"Dawn", "abc", 103, "The field \"Dawn\" of \"Time Parameters\" does not hold a number: \"abc\"."},
        {"Bunker Prob", "0.5x", 104,
         "The field \"Bunker Prob\" of \"Misc Values\" does not hold a number: \"0.5x\"."},
        {"Dawn", "", 103, "The field \"Dawn\" of \"Time Parameters\" does not hold a number: \"\"."},
        // A number outside its field is not cut to the nearest value it can hold.
        {"Max Road", "99999999999", 103,
         "The field \"Max Road\" of \"Stacking Values\" holds \"99999999999\".\nMax Road must lie between "
         "-2147483648 and 2147483647."},
        {"Digging In", "-1e308", 104,
         "The field \"Digging In\" of \"Misc Values\" holds \"-1e308\".\nDigging In must lie between "
         "-1000000 and 1000000."},
    };
    for (const Case& c : cases) {
        const QString original = static_cast<ValueField&>(Leaf(c.label).Field()).EditControl()->text();
        Type(Leaf(c.label), c.text);
        const size_t asked = ui.Questions().size();
        window->Commands().Execute(c.command);
        ASSERT_EQ(ui.Questions().size(), asked + 1) << c.text;
        EXPECT_EQ(0u, test_support::LastBox(ui).text.find(c.box)) << test_support::LastBox(ui).text;
        EXPECT_EQ(WholeFile(path), before);
        EXPECT_EQ(ui.FileRequests().size(), 1u) << "Save As asks for no file";
        Type(Leaf(c.label), original.toStdString().c_str());
    }
    Type(Leaf("Dawn"), "x7");
    ui.AnswerBox(IDYES);
    EXPECT_FALSE(window->CanClose());
    EXPECT_TRUE(Asked("The field \"Dawn\" of \"Time Parameters\""));
    EXPECT_EQ(WholeFile(path), before);

    // Blanks around a number, a sign and an exponent are numbers.
    Type(Leaf("Dawn"), " +7 ");
    Type(Leaf("Bunker Prob"), "2.5e-1");
    const size_t asked = ui.Questions().size();
    window->Commands().Execute(103);
    EXPECT_EQ(ui.Questions().size(), asked);
    Pdata saved;
    ASSERT_TRUE(saved.ReadFile(path.c_str()));
    EXPECT_EQ(saved.dawn, 7);
    EXPECT_EQ(saved.bunkerProb, 0.25);
}

// A number typed with many leading zeros is saved whole, not as the digits of its first 255 characters.
TEST_F(MainWindowTest, ALongNumberIsSavedAsTyped) {
    const std::string path = CopyDemo();
    ui.AnswerFile(path);
    Start();
    const struct {
        std::string text;
        int saved;
    } cases[] = {
        {std::string(254, '0') + "10", 10},
        {std::string(255, '0') + "10", 10},
        {std::string(400, '0') + "36", 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        Type(Leaf("Dawn"), c.text.c_str());
        const size_t asked = ui.Questions().size();
        window->Commands().Execute(103);
        EXPECT_EQ(ui.Questions().size(), asked);
        Pdata saved;
        ASSERT_TRUE(saved.ReadFile(path.c_str()));
        EXPECT_EQ(saved.dawn, c.saved);
    }
    // A letter past the first 255 characters is seen and refused.
    const std::string before = WholeFile(path);
    Type(Leaf("Dawn"), (std::string(300, '0') + "7x").c_str());
    const size_t asked = ui.Questions().size();
    window->Commands().Execute(103);
    ASSERT_EQ(ui.Questions().size(), asked + 1);
    EXPECT_EQ(0u, test_support::LastBox(ui).text.find(
                      "The field \"Dawn\" of \"Time Parameters\" does not hold a number"))
        << test_support::LastBox(ui).text;
    EXPECT_EQ(WholeFile(path), before);
}

TEST_F(MainWindowTest, NewGivesTheDefaultsAfterAskingAboutEdits) {
    const std::string path = CopyDemo();
    ui.AnswerFile(path);
    Start();
    Type(Leaf("Dawn"), "9");
    ui.AnswerBox(IDNO);
    window->Commands().Execute(101);
    EXPECT_TRUE(Asked("Do you want to save the current file?"));
    EXPECT_EQ(RecordText(window->Record()), RecordText(Pdata()));
    EXPECT_EQ(Leaf("Dawn").intField->GetValue(), Pdata().dawn);
    EXPECT_EQ(window->windowTitle(), "Dellmark Parameter Data Editor");
}

// Cancel at any question of Open or New keeps the form as it was: its values, name, caption, folder and
// changed mark (off only when the edit was saved at the save question); Save then writes the same bytes.
TEST_F(MainWindowTest, CancelAtEveryQuestionOfOpenAndNewKeepsTheForm) {
    struct Case {
        const char* what;
        int command;    // 101 New, 102 Open
        int saveAnswer; // to "Do you want to save the current file?"; 0: the form is unchanged
        bool named;     // the form was opened from a file; else Yes asks for a name, and is cancelled
    };
    const Case cases[] = {
        {"Open: Cancel at the save question", 102, IDCANCEL, true},
        {"Open: unchanged, the picker", 102, 0, true},
        {"Open: let go, the picker", 102, IDNO, true},
        {"Open: saved, the picker", 102, IDYES, true},
        {"Open: unnamed, the name asked for at Yes", 102, IDYES, false},
        {"New: Cancel at the save question", 101, IDCANCEL, true},
        {"New: unnamed, the name asked for at Yes", 101, IDYES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = CopyDemo();
        if (c.named)
            ui.AnswerFile(path);
        else
            ui.CancelFile();
        Start();
        if (c.saveAnswer != 0)
            Type(Leaf("Dawn"), "7");
        std::ostringstream before;
        ASSERT_TRUE(window->WriteData(before));
        const QString caption = window->windowTitle();
        const CharString name = window->Filename();
        const CharString windowFolder = window->Folder();
        const QString dawn = Leaf("Dawn").intField->EditControl()->text();

        if (c.saveAnswer != 0)
            ui.AnswerBox(c.saveAnswer);
        if ((c.saveAnswer == IDYES && !c.named) || (c.saveAnswer != IDCANCEL && c.command == 102))
            ui.CancelFile();
        window->Commands().Execute(c.command);
        EXPECT_TRUE(ui.Exhausted());

        EXPECT_EQ(RecordText(window->Record()), before.str());
        EXPECT_EQ(Leaf("Dawn").intField->EditControl()->text(), dawn);
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(window->Filename(), name);
        EXPECT_EQ(window->Folder(), windowFolder);
        EXPECT_EQ(window->IsModified(), c.saveAnswer != 0 && !(c.saveAnswer == IDYES && c.named));
        const std::string target = c.named ? path : DataFile("first.pdt");
        if (!c.named)
            ui.AnswerFile(target);
        window->Commands().Execute(103);
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_FALSE(window->IsModified());
        EXPECT_EQ(WholeFile(target), before.str());
        window.reset();
        std::filesystem::remove(DataFile("first.pdt"));
    }
}

TEST_F(MainWindowTest, AFormOneRowTooTallScrollsOneRow) {
    Start();
    const int form = window->Root().GetHeight();
    SetClientHeight(form - 18);
    EXPECT_EQ(window->VerticalRange(), 1);
    EXPECT_TRUE(window->VerticalBar()->isVisible());
    EXPECT_EQ(window->VerticalBar()->maximum(), 1);
    EXPECT_EQ(window->VerticalPage(), (form - 18) / 18);
    SetClientHeight(form - 5);
    EXPECT_EQ(window->VerticalRange(), 1);
    SetClientHeight(form - 19);
    EXPECT_EQ(window->VerticalRange(), 2);
    SetClientHeight(form);
    EXPECT_EQ(window->VerticalRange(), 0);
    EXPECT_FALSE(window->VerticalBar()->isVisible());
    EXPECT_FALSE(window->HorizontalBar()->isVisible());
}

TEST_F(MainWindowTest, ScrollingMovesTheFormInRowsAndStaysInRange) {
    Start();
    SetClientHeight(300);
    const int range = window->VerticalRange();
    ASSERT_GT(range, 10);
    window->ScrollVertical(-3);
    EXPECT_EQ(window->Form()->pos(), QPoint(0, -54));
    EXPECT_EQ(window->VerticalBar()->value(), 3);
    window->ScrollVertical(-range - 5);
    EXPECT_EQ(window->VerticalPosition(), -range);
    window->ScrollVertical(4);
    EXPECT_EQ(window->VerticalPosition(), 0);
    window->VerticalBar()->setValue(2);
    EXPECT_EQ(window->Form()->pos(), QPoint(0, -36));

    // The wheel turned towards the user scrolls down a row per notch.
    Wheel(-240);
    EXPECT_EQ(window->VerticalPosition(), -4);
    // A fine-stepping wheel scrolls once its parts make a notch.
    Wheel(-60);
    EXPECT_EQ(window->VerticalPosition(), -4);
    Wheel(-60);
    EXPECT_EQ(window->VerticalPosition(), -5);
    Wheel(120);
    EXPECT_EQ(window->VerticalPosition(), -4);

    // A window grown past the form shows all of it again.
    SetClientHeight(window->Root().GetHeight() + 10);
    EXPECT_EQ(window->VerticalPosition(), 0);
    EXPECT_EQ(window->Form()->pos(), QPoint(0, 0));
}

TEST_F(MainWindowTest, AMissingManualIsNamedInAMessage) {
    Start();
    window->Commands().Execute(201);
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0].text, "The pdf file could not be found: qxparam.pdf");
    EXPECT_EQ(ui.Questions()[0].caption, "Missing PDF");
}

TEST_F(MainWindowTest, MenuKeysAndPrompts) {
    Start();
    qx::CommandRouter& commands = window->Commands();
    EXPECT_EQ(commands.Prompt(101), "Start new parameter data file");
    EXPECT_EQ(commands.Tip(104), "Save Parameter Data As");
    EXPECT_TRUE(commands.TranslateKey(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3)));
    EXPECT_EQ(qx::_loglevel, 3);
    qx::_loglevel = 0;
    window->Commands().Execute(202);
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ(test_support::LastBox(ui).caption, "About ");
    EXPECT_EQ(test_support::LastBox(ui).text.rfind("Dellmark Parameter Data Editor, Version ", 0), 0u);
}

} // namespace
