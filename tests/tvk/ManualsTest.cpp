// The manuals: the Help commands open them or say which is missing, the dialogs' Help buttons open the
// user manual at their captions, and the built manuals name a page for each of those captions.
#include "ChooseDialog.h"
#include "CommDialog.h"
#include "DocumentOpener.h"
#include "HeadingRoom.h"
#include "HelpCaptions.h"
#include "IPAddressDialog.h"
#include "KeyDialog.h"
#include "LastBox.h"
#include "PdfDests.h"
#include "PlayerDialog.h"
#include "RuleDialog.h"
#include "TimerDialog.h"
#include "TvkTestSupport.h"

#include <QPushButton>
#include <QThread>
#include <chrono>
#include <set>
#include <vector>

namespace {

// Clicks and commands run on real windows and dialogs, with a replaceable open-document hook
// between them and a viewer, so that a test can record openings, fail a launch or start a stub
// script. RecordOpenings fills the fixture's list, and TearDown takes away whichever hook a test
// set. The later tests need no window: they append destinations to a small PDF built in memory,
// read them back, and check the room a heading keeps. Where QX_MANUALS is defined, the manuals in
// that folder are read too. The caption table joins both halves: dialog titles and built
// destinations are each checked against it.
class ManualsTest : public tvktest::WindowFixture {
protected:
    void TearDown() override {
        // The hooks capture the fixture or locals of a test body by reference, so the hook must go
        // before anything else is torn down. TearDown also runs when an ASSERT leaves the test
        // early.
        qx::SetOpenDocumentHook(nullptr);
        tvktest::WindowFixture::TearDown();
    }
    void RecordOpenings() {
        // Returning true reports a successful opening, so no message box follows. An opening
        // without a destination is recorded with a bare "#" at its end.
        qx::SetOpenDocumentHook([this](const std::string& path, const std::string& destination) {
            opened.push_back(path + "#" + destination);
            return true;
        });
    }
    std::vector<std::string> opened;
};

TEST_F(ManualsTest, HelpCommandsOpenTheirManualsOrSayWhichIsMissing) {
    for (const char* name : {"vlr.pdf", "user.pdf", "notes.pdf", "started.pdf"})
        Touch(std::string("Manuals/") + name);
    RecordOpenings();
    MainWindow& window = MakeWindow();
    for (int id : {1601, 1602, 1604, 1605})
        EXPECT_TRUE(window.Commands().Execute(id)) << id;
    const std::vector<std::string> expected = {home + "/Manuals/vlr.pdf#", home + "/Manuals/user.pdf#",
                                               home + "/Manuals/notes.pdf#", home + "/Manuals/started.pdf#"};
    EXPECT_EQ(expected, opened);
    // F1 leads to the same manual as command 1601, so removing that one file is enough to reach
    // the message.
    std::filesystem::remove(home + "/Manuals/vlr.pdf");
    EXPECT_TRUE(window.Commands().TranslateKey(QKeySequence(Qt::Key_F1)));
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ("The pdf file could not be found: vlr.pdf", test_support::LastBox(ui).text);
    EXPECT_EQ("Missing PDF", test_support::LastBox(ui).caption);
    // Still the four openings from before: a missing file is noticed before the hook is called.
    EXPECT_EQ(4u, opened.size());
}

TEST_F(ManualsTest, AViewerThatDoesNotStartIsNamed) {
    Touch("Manuals/user.pdf");
    std::vector<std::string> launched;
    // The first function stands for starting a program, the second for finding one by name. An
    // empty string means not found, so evince is the one viewer available, and its launch fails.
    const qx::DocumentOpener opener(
        [&](const std::string& program, const std::vector<std::string>&) {
            launched.push_back(program);
            return false;
        },
        [](const std::string& name) { return name == "evince" ? "/usr/bin/evince" : std::string(); });
    qx::SetOpenDocumentHook([&opener](const std::string& path, const std::string& destination) {
        return opener.Open(path, destination);
    });
    OpenManualAt("user.pdf", "Victory Dialog");
    // One entry shows that the failed launch is not repeated.
    EXPECT_EQ(std::vector<std::string>{"/usr/bin/evince"}, launched);
    EXPECT_TRUE(Asked("The pdf viewer could not be started: /usr/bin/evince"));
}

// The search path of the test, put back however it ends.
class SearchPath {
public:
    explicit SearchPath(const std::string& folder) : saved_(qgetenv("PATH")) {
        // The folder replaces the whole path instead of being put in front of it, so a viewer
        // installed on the machine running the test cannot be found.
        qputenv("PATH", folder.c_str());
    }
    ~SearchPath() { qputenv("PATH", saved_); }
    // A copy would put the path back a second time, when its own life ends.
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

private:
    QByteArray saved_;
};

// The opener the game installs: the viewer is looked up on the search path and runs as a process of its
// own, here a stub that writes the arguments it was given.
TEST_F(ManualsTest, HelpStartsTheViewerOnThePathOrSaysThereIsNone) {
    Touch("Manuals/user.pdf");
    const std::string bin = folder.path().toStdString() + "/bin";
    std::filesystem::create_directories(bin);
    const SearchPath path(bin);
    // Built while the folder is still empty and used for both clicks, so the second click succeeds
    // only if the viewer is looked up at each opening.
    const qx::DocumentOpener opener;
    qx::SetOpenDocumentHook([&opener](const std::string& file, const std::string& destination) {
        return opener.Open(file, destination);
    });
    ChooseDialog dialog(FileMenu::DefaultRuleMask, false, nullptr);
    auto* help = dialog.findChild<QPushButton*>("9");
    ASSERT_TRUE(help);

    help->click();
    EXPECT_TRUE(Asked("No PDF viewer was found to open " + home + "/Manuals/user.pdf"));
    EXPECT_TRUE(Asked("\"PdfViewer\""));

    const std::string written = folder.path().toStdString() + "/arguments";
    // The stub inherits a path holding only the test's folder, so it sets its own to find mv. Each
    // argument goes on a line of its own, which keeps a caption with blanks recognisable as one
    // argument. Writing to a ".part" file and renaming it means the loop below never sees the
    // final name on a half-written file.
    test_support::WriteText(bin + "/evince", "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$@\" > \"" +
                                                 written + ".part\"\nmv \"" + written + ".part\" \"" +
                                                 written + "\"\n");
    // Without the execute permission the script could not be started as a program.
    std::filesystem::permissions(bin + "/evince", std::filesystem::perms::owner_all);
    const size_t boxes = ui.Questions().size();
    help->click();
    // The click does not wait for the viewer's process, so the test polls for the file, for at
    // most 20 seconds. The steady clock keeps that limit right if the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(written) && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(20);
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ("--named-dest\nA/I Selection Dialog\n" + home + "/Manuals/user.pdf\n",
              test_support::ReadText(written));
    // The count is unchanged, so the successful opening showed no message.
    EXPECT_EQ(boxes, ui.Questions().size());
}

TEST_F(ManualsTest, TheRulesDialogsHelpOpensTheUserManualAtItsCaption) {
    Touch("Manuals/user.pdf");
    RecordOpenings();
    RuleDialog dialog("RuleDialog", nullptr, 0, true, false);
    // Taken from the dialog itself, so the table and the opened destination are both held to the
    // title the user sees.
    const std::string caption = dialog.windowTitle().toStdString();
    const auto& captions = helpcaptions::Captions;
    EXPECT_NE(std::end(captions), std::find(std::begin(captions), std::end(captions), caption));
    auto* help = qobject_cast<QPushButton*>(dialog.Control(9));
    ASSERT_TRUE(help);
    help->click();
    EXPECT_EQ(std::vector<std::string>{home + "/Manuals/user.pdf#" + caption}, opened);
}

// The dialogs of play with two players have their Help buttons like every other, each opening the user
// manual at its caption, which the table lists (and so the built manual names).
TEST_F(ManualsTest, TheMultiPlayerDialogsHelpOpensTheUserManualAtTheirCaptions) {
    Touch("Manuals/user.pdf");
    RecordOpenings();
    PlayerDialog player("Host", true, "", nullptr);
    IPAddressDialog address(nullptr);
    KeyDialog key(-1, nullptr);
    TimerDialog timer(0, nullptr);
    CommDialog comm(nullptr);
    const std::pair<CSmartDialog*, const char*> dialogs[] = {{&player, "Player Dialog"},
                                                             {&address, "IP Address Dialog"},
                                                             {&key, "Key Dialog"},
                                                             {&timer, "Timer Dialog"},
                                                             {&comm, "Comm Dialog"}};
    const auto& captions = helpcaptions::Captions;
    for (const auto& [dialog, caption] : dialogs) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(caption, dialog->windowTitle().toStdString());
        // The table holds C strings; searching for a std::string compares their text, where a
        // plain pointer would compare addresses.
        EXPECT_NE(std::end(captions),
                  std::find(std::begin(captions), std::end(captions), std::string(caption)));
        auto* help = qobject_cast<QPushButton*>(dialog->Control(9));
        ASSERT_TRUE(help);
        EXPECT_EQ("Help", help->text().toStdString());
        // Emptied for each dialog, so the comparison below sees this click's opening alone.
        opened.clear();
        help->click();
        EXPECT_EQ(std::vector<std::string>{home + "/Manuals/user.pdf#" + caption}, opened);
    }
}

TEST(HelpCaptionsTable, CaptionsAreDistinctAndSorted) {
    std::set<std::string> seen;
    std::string previous;
    for (const char* caption : helpcaptions::Captions) {
        EXPECT_TRUE(seen.insert(caption).second) << caption;
        // Strictly less, by byte value, so capitals come before small letters. As the first
        // comparison is with an empty string, the first caption cannot be empty.
        EXPECT_LT(previous, caption);
        previous = caption;
    }
}

// ---- The named destinations ----

// A PDF file of two pages as a writer with a classic cross-reference table makes it.
std::string TwoPages() {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    const char* objects[] = {"<< /Type /Catalog /Pages 2 0 R >>",
                             "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                             "<< /Type /Page /Parent 2 0 R >>", "<< /Type /Page /Parent 2 0 R >>"};
    for (int i = 0; i < 4; ++i) {
        // The offset is taken before the object is appended: object 1 starts at 9, just after the
        // header line, and object 2 at 58.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Five entries from object 0 on; the first is the free entry such a table begins with.
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t at : offsets) {
        char entry[24];
        // An entry has exactly 20 bytes, blank and newline included, because readers reach entry n
        // by multiplying.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

TEST(PdfDestinations, AnUpdateNamesPlacesListsThemAsTheOutlineAndReadsBack) {
    std::string pdf = TwoPages();
    const std::string original = pdf;
    std::string error;
    ASSERT_TRUE(pdfdests::AppendDestinations(
        pdf, {{"A/I Order Dialog", 1, 300.5}, {"Getting Started", 0}, {"Ünits", 1, 100}}, true, error))
        << error;
    EXPECT_EQ(0u, pdf.find(original)) << "an update only appends";
    // A place given without a height reads back with -1 as its top.
    const std::map<std::string, pdfdests::Place> expected = {
        {"A/I Order Dialog", {1, 300.5}}, {"Getting Started", {0, -1}}, {"Ünits", {1, 100}}};
    EXPECT_EQ(expected, pdfdests::ReadDestinations(pdf));
    EXPECT_EQ((std::vector<std::string>{"A/I Order Dialog", "Getting Started", "Ünits"}),
              pdfdests::ReadOutline(pdf));
    // Page index 1 has become object 4, and the slash and blanks of the name are escaped.
    EXPECT_NE(std::string::npos, pdf.find("/A#2FI#20Order#20Dialog [4 0 R /XYZ null 300.50 null]"));
    // Ten characters skip "startxref" and its newline, leaving the old table's offset. The update
    // must name it as /Prev, or the untouched objects could not be found.
    const size_t previous = original.rfind("startxref") + 10;
    EXPECT_NE(
        std::string::npos,
        pdf.find("/Prev " + original.substr(previous, original.find('\n', previous) - previous) + "\n"));
    // The update's cross-reference table points at the objects it defines: the catalog, then from the
    // name dictionary on, one after the other.
    const size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref") + 10));
    ASSERT_EQ(0u, pdf.compare(xref, 4, "xref"));
    // The catalog is written again under its old number, in a section of one entry; the 4 skips
    // the header "1 1" and its newline.
    const size_t catalogEntry = pdf.find("1 1\n", xref) + 4;
    EXPECT_EQ(0u, pdf.compare(std::stoul(pdf.substr(catalogEntry, 10)), 7, "1 0 obj"));
    const size_t section = pdf.find("5 5\n", xref);
    ASSERT_NE(std::string::npos, section);
    for (int i = 0; i < 5; ++i) {
        // Entry i lies 20 bytes after the one before it. For i = 2 the offset is read 44 bytes
        // past the section's start and must lead to "7 0 obj".
        const size_t at = std::stoul(pdf.substr(section + 4 + 20 * static_cast<size_t>(i), 10));
        EXPECT_EQ(0, pdf.compare(at, 7, std::to_string(5 + i) + " 0 obj")) << i;
    }
    // Without the outline, names only.
    std::string plain = TwoPages();
    ASSERT_TRUE(pdfdests::AppendDestinations(plain, {{"Getting Started", 0}}, false, error));
    EXPECT_TRUE(pdfdests::ReadOutline(plain).empty());
    EXPECT_EQ(1u, pdfdests::ReadDestinations(plain).size());
}

TEST(PdfDestinations, FilesNotUnderstoodStayUnchanged) {
    // An empty file, one without a trailer, and one whose startxref leads to the header instead of
    // a table.
    const std::string broken[] = {"", "%PDF-1.4\nnothing here\n",
                                  "%PDF-1.4\ntrailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n0\n%%EOF\n"};
    for (const std::string& text : broken) {
        std::string pdf = text;
        std::string error;
        EXPECT_FALSE(pdfdests::AppendDestinations(pdf, {{"Name", 0}}, true, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(text, pdf);
        EXPECT_TRUE(pdfdests::ReadDestinations(pdf).empty());
    }
    std::string pdf = TwoPages();
    std::string error;
    // Pages count from 0, so index 2 is the first one past a file of two pages.
    EXPECT_FALSE(pdfdests::AppendDestinations(pdf, {{"Past the end", 2}}, true, error));
    EXPECT_EQ(TwoPages(), pdf);
}

TEST(PdfDestinations, NamesEscapeWhatANameCannotHold) {
    EXPECT_EQ("Victory#20Dialog", pdfdests::EncodeName("Victory Dialog"));
    EXPECT_EQ("a#28b#29#23#25c", pdfdests::EncodeName("a(b)#%c"));
    // The "#" is itself escaped, so the "#1" in the second name is not taken for an escape when
    // decoded.
    for (const char* name : {"A/I Action Dialog", "50% #1 (x)", "plain"})
        EXPECT_EQ(name, pdfdests::DecodeName(pdfdests::EncodeName(name)));
}

// A heading keeps its first paragraph whole on its page (a paragraph is never parted), with a picture
// right after it, or its first picture; never more than a page.
TEST(ManualLayout, AHeadingKeepsWhatItHeadsOnItsPage) {
    using manuals::Block;
    struct Row {
        const char* name;
        std::vector<Block> following;
        int room;
    };
    // The heading is 20 high and the page 500. The first row leaves out the second paragraph,
    // giving 140; the third leaves out the text after the picture, giving 220; the last would need
    // 920 and is held to 500.
    const Row rows[] = {
        {"a long paragraph", {{120, false}, {40, false}}, 20 + 120},
        {"a paragraph and its picture", {{30, false}, {200, true}}, 20 + 30 + 200},
        {"a picture first", {{200, true}, {30, false}}, 20 + 200},
        {"nothing under it", {}, 20},
        {"taller than the page", {{900, false}}, 500},
    };
    for (const Row& row : rows)
        EXPECT_EQ(manuals::HeadingRoom(20, row.following, 500), row.room) << row.name;
}

#ifdef QX_MANUALS
std::string ReadManual(const char* name) {
    return test_support::ReadText(std::string(QX_MANUALS) + "/" + name);
}

TEST(BuiltManuals, TheUserManualNamesAPlaceForEveryHelpCaption) {
    const auto destinations = pdfdests::ReadDestinations(ReadManual("user.pdf"));
    for (const char* caption : helpcaptions::Captions)
        EXPECT_TRUE(destinations.count(caption)) << caption;
}

// Headings flow on the pages: each opens at its own place, in the order of the text, and the outline
// lists them all.
TEST(BuiltManuals, EveryManualNamesItsHeadingsAtPlacesOfTheirOwnAndListsThemAsBookmarks) {
    for (const char* name :
         {"user.pdf", "started.pdf", "vlr.pdf", "notes.pdf", "qxparam.pdf", "vlredit.pdf"}) {
        const std::string pdf = ReadManual(name);
        const auto destinations = pdfdests::ReadDestinations(pdf);
        const std::vector<std::string> outline = pdfdests::ReadOutline(pdf);
        EXPECT_GE(destinations.size(), 2u) << name;
        // Equal counts, together with the lookups by title below, tie the bookmarks to the
        // destinations.
        EXPECT_EQ(destinations.size(), outline.size()) << name;
        std::set<pdfdests::Place> places;
        for (const auto& [heading, place] : destinations) {
            EXPECT_TRUE(places.insert(place).second) << name << ": " << heading;
            // A destination without a height would read as -1 and fail here.
            EXPECT_GT(place.top, 0) << name << ": " << heading;
        }
        for (size_t i = 1; i < outline.size(); ++i) {
            // A bookmark whose title is no destination makes at() throw, which fails the test.
            const pdfdests::Place before = destinations.at(outline[i - 1]);
            const pdfdests::Place after = destinations.at(outline[i]);
            // Heights in a PDF grow upwards from the foot of the page, so a later heading on the
            // same page has the smaller top: 700 then 420 is in order.
            EXPECT_TRUE(before.page < after.page || (before.page == after.page && before.top > after.top))
                << name << ": " << outline[i];
        }
    }
    EXPECT_TRUE(pdfdests::ReadDestinations(ReadManual("started.pdf")).count("Moving a Stack"));
}
#endif

} // namespace
