// The file-selection dialog: the preview read from a file's header lines, the lists and
// their orders, the Status and Mode buttons, OK only with a selection, Delete inside "Saves" only, the
// background pictures, and the small dialog on a low screen.
#include "FileSelDialog.h"

#include "LastBox.h"
#include "TvkTestSupport.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A scenario's head as Units::WriteHeader writes it, twelve more lines, the "0" that ends the data,
// the designer and the description.
std::string ScenarioText(const std::string& title, int turns, const std::string& designer,
                         const std::string& description, const char* eol = "\n") {
    // The reader takes the text by line position: version, title, then a date line whose last
    // number is the scenario's length. With turns = 8 the third line reads "1914 9 22 6 1 0 1 8".
    std::string text =
        std::string("29") + eol + title + eol + "1914 9 22 6 1 0 1 " + std::to_string(turns) + eol;
    // The "0" at i = 3 is the seventh line of the text. A reader that took the first lone "0" for
    // the end of the data would show the next line, "1 2 3", as the designer.
    for (int i = 0; i < 12; ++i)
        text += (i == 3 ? std::string("0") : "1 2 3") + eol; // a "0" among the skipped lines is skipped
    text += std::string("5 5 5") + eol + "0" + eol + designer + eol + description;
    return text;
}

// A saved battle's head: version, title, date line with its last turn, then a line of its body.
std::string BattleText(const std::string& title, int turns, const char* eol = "\n") {
    // The "body" line stands where a scenario's data would start, so the date line is not the last
    // line of the file. There is no designer here, which is why the preview of a battle is
    // expected to leave that field empty.
    return std::string("29") + eol + title + eol + "1914 9 22 6 1 0 1 " + std::to_string(turns) + eol +
           "body" + eol;
}

// The text is a std::string because some cases hold zero bytes, which a plain character pointer
// would cut short. The expected title and turns hold no zero byte, so pointers are enough, and
// EXPECT_EQ compares their contents because the other side is a std::string.
struct InfoCase {
    const char* name;
    std::string text;
    bool isNew;
    int mode;
    const char* title;
    const char* turns;
};

// ShowInfo over the header variants of the turn files, and the other kinds beside them.
TEST(FileSelInfoTest, ThePreviewReadsTheHeaderLinesOfEveryVariant) {
    // One line, "0 1", stands between the header line and the version, so the title is the fourth
    // line of this text rather than the second.
    const std::string plain = "----- PEM Header -----\n0 1\n" + BattleText("Plain", 16);
    const std::string crlf = "----- PEM Header -----\r\n0 1\r\n" + BattleText("Mailed", 12, "\r\n");
    // The quoted line holds the header's words but does not start with them. A reader that took it
    // for the header would skip the real header line, take "1 0" for the version and show "29" as
    // the title, so the expected "After mail" and 9 prove that the match is made at the start of a
    // line.
    const std::string mail =
        "From: a@example.org\r\nSubject: my turn\r\n\r\n> quoted ----- PEM Header -----\r\n" +
        std::string("----- PEM Header -----\r\n1 0\r\n") + BattleText("After mail", 9, "\r\n");
    // A readable battle follows the encrypted header on purpose: the preview must show the fixed
    // text in place of "Hidden" and leave the turns empty, even though both could be read from the
    // lines below.
    const std::string pemx = "----- PEMX Header -----\nAbc\nDef\nGhi\n" + BattleText("Hidden", 5);
    const std::string pemy = "Hi!\n----- PEMY Header -----\r\nAbc\r\n";
    // Texts with a zero byte are given their length, since the constructor without one stops at
    // the first zero; after an edit to such a text its number must be counted again. The results
    // differ by the line that is damaged: a bad version line marks the title and leaves the turns
    // empty, a bad title still lets the turns through, and a bad turns line leaves the title
    // shown. The new flag goes before the mode: mode 1 hides a saved battle but shows a scenario.
    const InfoCase cases[] = {
        {"plain", plain, false, 3, "Plain", "16"},
        {"plain hot-seat", plain, false, 5, "Plain", "16"},
        {"CR LF", crlf, false, 3, "Mailed", "12"},
        {"mail text before the header", mail, false, 5, "After mail", "9"},
        {"PEMX", pemx, false, 3, "*** Encrypted ***", ""},
        {"PEMY after mail, CR LF", pemy, false, 5, "*** Encrypted ***", ""},
        {"PEMX alone", "----- PEMX Header -----", false, 3, "*** Encrypted ***", ""},
        {"empty", "", false, 3, "", ""},
        {"header only", "----- PEM Header -----\n", false, 3, "", ""},
        {"short: no date line", "----- PEM Header -----\n0 1\n29\nShort\n", false, 3, "Short", ""},
        {"garbage", std::string("\x7f\x01\xfe\x00 junk\n\n\n\n\n", 12), false, 3, "", ""},
        {"no header: a saved battle in e-mail mode", BattleText("Loose", 4), false, 3, "", ""},
        {"saved battle", BattleText("Saved", 16), false, 0, "Saved", "16"},
        {"saved battle, CR LF", BattleText("Saved", 16, "\r\n"), false, 0, "Saved", "16"},
        {"network battle shows nothing", BattleText("Secret", 16), false, 1, "", ""},
        {"a date line without blanks", "29\nOdd\n17\n", false, 0, "Odd", "17"},
        {"scenario in the host's mode", ScenarioText("Valley", 8, "", ""), true, 1, "Valley", "8"},
        // A binary or damaged file shows none of its bytes.
        {"binary saved battle", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n\x01\x02\x03 4\n", 22), false, 0,
         "(cannot be read)", ""},
        {"binary scenario", std::string("\x1f\x8b\x08\0\n\x7f\x01\n\x02 16\n", 12), true, 0,
         "(cannot be read)", ""},
        {"a version past the newest", "99\nLater\n1914 9 22 6 1 0 1 16\n", false, 0, "(cannot be read)", ""},
        {"a title with control bytes", "29\nTi\x01tle\n1914 9 22 6 1 0 1 16\n", false, 0, "(cannot be read)",
         "16"},
        {"turns that are no number", "29\nOdd\n1914 9 22 \x02\x03\n", false, 0, "Odd", "(cannot be read)"},
        // A tab is white space, as the readers take it: a title holding one is shown.
        {"a title holding a tab", "29\nThe\tValley\n1914 9 22 6 1 0 1 16\n", false, 0, "The\tValley", "16"},
        // The five bytes the code page leaves free hold no letter: control letters, shown as no others.
        {"a title with byte 0x81", "29\nTi\x81tle\n1914 9 22 6 1 0 1 16\n", false, 0, "(cannot be read)",
         "16"},
        {"a title with byte 0x8D", "29\nTi\x8Dtle\n1914 9 22 6 1 0 1 16\n", false, 0, "(cannot be read)",
         "16"},
        {"a title with byte 0x8F", "29\nTi\x8Ftle\n1914 9 22 6 1 0 1 16\n", true, 0, "(cannot be read)",
         "16"},
        {"a title with byte 0x90", "29\nTi\x90tle\n1914 9 22 6 1 0 1 16\n", true, 0, "(cannot be read)",
         "16"},
        {"a title with byte 0x9D", "29\nTi\x9Dtle\n1914 9 22 6 1 0 1 16\n", true, 5, "(cannot be read)",
         "16"},
        {"a title with the letters beside them", "29\n\x80\x8C\x8E\x9C\x9E\x9F\xA0\n1914 9 22 6 1 0 1 16\n",
         false, 0, "\x80\x8C\x8E\x9C\x9E\x9F\xA0", "16"},
        // The number the reader takes, whatever blanks end its line; a line of blanks holds none.
        {"a turns line ending in a blank", "29\nEnd\n1914 9 22 6 1 0 1 16 \n", false, 0, "End", "16"},
        {"a turns line ending in blanks, CR LF", "29\r\nEnd\r\n1914 9 22 6 1 0 1 16  \r\n", false, 0, "End",
         "16"},
        {"a turns line ending in a tab", "29\nEnd\n1914\t9\t16\t\n", true, 0, "End", "16"},
        {"a turns line of blanks", "29\nEnd\n   \n", false, 0, "End", "(cannot be read)"},
        {"a damaged battle after a turn file's header", "----- PEM Header -----\n0 1\n\x01\x02\nx\ny\n",
         false, 5, "(cannot be read)", ""},
        {"the network battle shows nothing, damaged or not", "\x01\x02\n\x03\n\x04\n", false, 1, "", ""},
    };
    for (const InfoCase& c : cases) {
        // A fresh stream for each case, so that neither the read position nor an end-of-file state
        // is carried over to the next one.
        std::istringstream in(c.text);
        const FileSelInfo info = FileSelDialog::ReadInfo(in, c.isNew, c.mode);
        // ReadInfo hands the title back in the file's own bytes, as the case with 0x80 and its
        // neighbours shows. The change to Unicode comes later, when the dialog fills its fields.
        EXPECT_EQ(c.title, info.title) << c.name;
        EXPECT_EQ(c.turns, info.turns) << c.name;
        // No case expects a designer: the saved battles have none, "Valley" gives an empty one,
        // and the other scenario texts end before the line that would hold it.
        EXPECT_EQ("", info.designer) << c.name;
    }
}

TEST(FileSelInfoTest, AScenarioShowsItsDesignerAndItsDescriptionWithBackslashBreaks) {
    for (const char* eol : {"\n", "\r\n"}) {
        // The two backslashes in the literal are one in the file. A line end in the description
        // becomes a blank and a backslash becomes a line break, so "First line / goes on\Second /
        // end" comes out as two lines, "First line goes on" and "Second end". The last line end
        // must leave no blank behind.
        const std::string text =
            ScenarioText("Valley", 24, "J. Smith",
                         std::string("First line") + eol + "goes on\\Second" + eol + "end" + eol, eol);
        std::istringstream in(text);
        const FileSelInfo info = FileSelDialog::ReadInfo(in, true, 0);
        EXPECT_EQ("Valley", info.title);
        EXPECT_EQ("24", info.turns);
        EXPECT_EQ("J. Smith", info.designer);
        EXPECT_EQ("First line goes on\nSecond end", info.description);
    }
    // A damaged designer or description line is not shown either.
    std::istringstream damaged(ScenarioText("Valley", 24, "J.\x01Smith", "First\x02\x03line\nend\n"));
    // One control byte is enough to replace the whole description: its second line, "end", is
    // sound and is still not shown. The title is judged by itself and stays.
    const FileSelInfo shown = FileSelDialog::ReadInfo(damaged, true, 0);
    EXPECT_EQ("Valley", shown.title);
    EXPECT_EQ("(cannot be read)", shown.designer);
    EXPECT_EQ("(cannot be read)", shown.description);
    std::istringstream none(ScenarioText("Bare", 3, "", ""));
    // A missing description is not damage, so the result is empty rather than "(cannot be read)".
    EXPECT_EQ("", FileSelDialog::ReadInfo(none, true, 0).description);
    // A huge description is cut.
    std::string lines;
    // Twenty lines of 5000 letters make 100000 letters before any blanks between them. The size is
    // compared for equality, so the cut must fall exactly at the limit and not at the end of the
    // last line that fits.
    for (int i = 0; i < 20; ++i)
        lines += std::string(5000, 'd') + "\n";
    std::istringstream huge(ScenarioText("Huge", 3, "Me", lines));
    EXPECT_EQ(FileSelDialog::DescriptionLimit, FileSelDialog::ReadInfo(huge, true, 0).description.size());
}

// The demo title's scenario carries its author and description after its data, as the editor keeps them.
TEST(FileSelInfoTest, TheDemoScenarioShowsItsDesignerAndDescription) {
    // The demo file is opened as binary so that the reader meets its line ends as they are stored,
    // on a platform that would convert them too.
    std::ifstream file(std::string(QX_DEMO_DATA) + "/Scenarios/Valcresse.scn", std::ios::binary);
    // The test stops here if the file is missing; otherwise the checks below would fail on empty
    // fields and hide the real cause.
    ASSERT_TRUE(file.is_open());
    const FileSelInfo info = FileSelDialog::ReadInfo(file, true, 0);
    EXPECT_EQ("16", info.turns);
    EXPECT_EQ("The Morvane project", info.designer);
    EXPECT_NE(std::string::npos, info.description.find("crossings of the Morvane at Valcresse"));
    // Line ends in the file turn into blanks, so a line break before "Sixteen turns" can come only
    // from a backslash in the description.
    EXPECT_NE(std::string::npos, info.description.find("\nSixteen turns")) << info.description;
}

// Zero stands for a length that cannot be read, whether the third line is missing or does not end
// in a number. In "1914 9 22 x" the 22 is not taken in place of the "x".
TEST(FileSelInfoTest, AScenarioLengthIsTheLastNumberOfItsThirdLine) {
    std::istringstream eight(ScenarioText("A", 8, "", "", "\r\n"));
    EXPECT_EQ(8, FileSelDialog::ScenarioLength(eight));
    std::istringstream shortFile("29\nA\n");
    EXPECT_EQ(0, FileSelDialog::ScenarioLength(shortFile));
    std::istringstream word("29\nA\n1914 9 22 x\n");
    EXPECT_EQ(0, FileSelDialog::ScenarioLength(word));
    // Listed by the length the preview shows, whatever blanks end the line.
    std::istringstream trailing("29\nA\n1914 9 22 6 1 0 1 12 \t\n");
    EXPECT_EQ(12, FileSelDialog::ScenarioLength(trailing));
}

// The base fixture supplies the home folder and the scripted answers to message boxes used below.
// The dialog reads "Scenarios" and "Saves" under that home, so a test controls the lists just by
// the files it writes there.
class FileSelDialogTest : public tvktest::WindowFixture {
protected:
    // This override replaces the base version, so it has to call it, and does so before it makes
    // folders under home. Each test then starts with both folders present, and tests that write no
    // file count on the lists being empty.
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        fs::create_directories(home + "/Scenarios");
        fs::create_directories(home + "/Saves");
    }
    void Write(const std::string& relative, const std::string& text) {
        test_support::WriteText(home + "/" + relative, text);
    }
    // The id must be that of a line edit. The cast gives null for a control of another class, and
    // Text uses the result without a test; the description, a QPlainTextEdit, is therefore cast on
    // the spot where it is needed.
    static QLineEdit* Edit(FileSelDialog& dialog, int id) {
        return qobject_cast<QLineEdit*>(dialog.Control(id));
    }
    static std::string Text(FileSelDialog& dialog, int id) { return Edit(dialog, id)->text().toStdString(); }
    static QPushButton* Button(FileSelDialog& dialog, int id) {
        return qobject_cast<QPushButton*>(dialog.Control(id));
    }
};

// Two entries must stay out of the list: "notes.txt" for its extension, and "folder.scn", which
// has the right extension but is a folder.
TEST_F(FileSelDialogTest, ItStartsWithNewScenariosByNameInNormalModeAndTheFirstSelected) {
    Write("Scenarios/b.scn", ScenarioText("Bravo", 10, "Designer B", "About B"));
    Write("Scenarios/A.scn", ScenarioText("Alpha", 20, "Designer A", "About A"));
    Write("Scenarios/notes.txt", "not a scenario");
    fs::create_directories(home + "/Scenarios/folder.scn");
    // The files are written before the dialog is built because the constructor fills the list.
    // Files added later are seen after FillList or a click that fills the list again.
    FileSelDialog dialog(nullptr);
    EXPECT_TRUE(dialog.Radio(FileSelDialog::NewByName)->isChecked());
    EXPECT_TRUE(dialog.Radio(FileSelDialog::NormalId)->isChecked());
    EXPECT_TRUE(dialog.IsNew());
    EXPECT_EQ(0, dialog.Mode());
    EXPECT_EQ((std::vector<std::string>{"A.scn", "b.scn"}), dialog.Entries());
    // Nothing has been clicked yet: building the dialog alone selects the first row and fills the
    // preview from it.
    EXPECT_EQ("A.scn", dialog.Selected());
    EXPECT_EQ("Alpha", Text(dialog, FileSelDialog::TitleId));
    EXPECT_EQ("20", Text(dialog, FileSelDialog::TurnsId));
    EXPECT_EQ("Designer A", Text(dialog, FileSelDialog::DesignerId));
    EXPECT_EQ("About A", qobject_cast<QPlainTextEdit*>(dialog.Control(FileSelDialog::DescriptionId))
                             ->toPlainText()
                             .toStdString());
    EXPECT_FALSE(Button(dialog, FileSelDialog::DeleteId)->isEnabled());
    EXPECT_TRUE(Button(dialog, FileSelDialog::OkId)->isEnabled());
    // Selecting by name must refresh the preview as a click on the row would, so the title is read
    // again afterwards.
    ASSERT_TRUE(dialog.Select("b.scn"));
    EXPECT_EQ("Bravo", Text(dialog, FileSelDialog::TitleId));
    EXPECT_EQ("b.scn", dialog.Selected());
    EXPECT_EQ("Scenarios", std::string(dialog.Folder()));
}

// A scenario's texts are in the files' Western code page, whatever the machine's locale: an editor's accented
// title, designer and description are shown as written, never as a replacement sign.
TEST_F(FileSelDialogTest, ThePreviewShowsTheAccentedLettersTheFileHolds) {
    // The literals are split after \x93 and \xDF because a hex escape takes in every hex digit
    // that follows: "\x931914" or "\xDFe" would be one number too large for a character. In code
    // page 1252 the bytes 0x80, 0x93, 0x94, 0xE9 and 0xDF are the euro sign, the two curved
    // quotes, é and ß.
    Write("Scenarios/e.scn", ScenarioText("Bataille de l'Ourcq \x80 \x93"
                                          "1914\x94",
                                          5,
                                          "Ren\xE9 Stra\xDF"
                                          "e",
                                          "R\xE9giment d'\xE9lite"));
    FileSelDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Select("e.scn"));
    EXPECT_EQ(Edit(dialog, FileSelDialog::TitleId)->text(),
              QString::fromUtf8("Bataille de l'Ourcq € “1914”"));
    EXPECT_EQ(Edit(dialog, FileSelDialog::DesignerId)->text(), QString::fromUtf8("René Straße"));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(dialog.Control(FileSelDialog::DescriptionId))->toPlainText(),
              QString::fromUtf8("Régiment d'élite"));
}

// The folder comes from the new flag: a scenario whose name holds ".bt" is still read from "Scenarios".
TEST_F(FileSelDialogTest, ThePreviewTakesItsFolderFromTheNewFlag) {
    // The same name lies in both folders with different titles, so the title shown tells which
    // folder was read.
    Write("Scenarios/x.bte.scn", ScenarioText("From Scenarios", 7, "", ""));
    Write("Saves/x.bte.scn", ScenarioText("From Saves", 3, "", ""));
    FileSelDialog dialog(nullptr);
    ASSERT_EQ(std::vector<std::string>{"x.bte.scn"}, dialog.Entries());
    EXPECT_EQ("From Scenarios", Text(dialog, FileSelDialog::TitleId));
}

// One dialog is taken through the orders in turn, so each click must also replace the entries and
// the preview that the one before left behind.
TEST_F(FileSelDialogTest, TheListsKeepTheirOrders) {
    Write("Scenarios/charlie.scn", ScenarioText("C", 12, "", ""));
    Write("Scenarios/Alpha.scn", ScenarioText("A", 30, "", ""));
    Write("Scenarios/bravo.SCN", ScenarioText("B", 12, "", ""));
    Write("Scenarios/delta.scn", ScenarioText("D", 4, "", ""));
    Write("Saves/old.btl", BattleText("Old", 5));
    Write("Saves/newest.btl", BattleText("Newest", 5));
    Write("Saves/Middle.btl", BattleText("Middle", 5));
    Write("Saves/other.bte", "----- PEM Header -----\n0 0\n" + BattleText("Mail", 5));
    const auto now = fs::file_time_type::clock::now();
    // The times are set by hand because files written moments apart may get equal stamps. The
    // order of age, newest, Middle, old, differs both from the order of the names and from the
    // order of writing, so neither can pass for it.
    fs::last_write_time(home + "/Saves/old.btl", now - std::chrono::hours(48));
    fs::last_write_time(home + "/Saves/Middle.btl", now - std::chrono::hours(24));
    fs::last_write_time(home + "/Saves/newest.btl", now - std::chrono::hours(1));
    FileSelDialog dialog(nullptr);
    EXPECT_EQ((std::vector<std::string>{"Alpha.scn", "bravo.SCN", "charlie.scn", "delta.scn"}),
              dialog.Entries());
    dialog.Radio(FileSelDialog::NewByLength)->click();
    // Equal lengths keep the order of the names.
    EXPECT_EQ((std::vector<std::string>{"delta.scn", "bravo.SCN", "charlie.scn", "Alpha.scn"}),
              dialog.Entries());
    // Filling the list again selects the new first row, so the preview moves from Alpha to D
    // without a click on the list.
    EXPECT_EQ("D", Text(dialog, FileSelDialog::TitleId));
    dialog.Radio(FileSelDialog::OldByName)->click();
    EXPECT_FALSE(dialog.IsNew());
    EXPECT_EQ((std::vector<std::string>{"Middle.btl", "newest.btl", "old.btl"}), dialog.Entries());
    EXPECT_FALSE(dialog.Control(FileSelDialog::DesignerId)->isEnabled());
    EXPECT_FALSE(dialog.Control(FileSelDialog::DescriptionId)->isEnabled());
    EXPECT_TRUE(Button(dialog, FileSelDialog::DeleteId)->isEnabled());
    dialog.Radio(FileSelDialog::OldByDate)->click();
    EXPECT_EQ((std::vector<std::string>{"newest.btl", "Middle.btl", "old.btl"}), dialog.Entries());
    EXPECT_EQ("Newest", Text(dialog, FileSelDialog::TitleId));
    EXPECT_EQ("5", Text(dialog, FileSelDialog::TurnsId));
    dialog.Radio(FileSelDialog::EmailId)->click();
    // The mode filters the saved battles by extension while the Old list stays chosen, so the one
    // e-mail file replaces the three local ones.
    EXPECT_EQ(std::vector<std::string>{"other.bte"}, dialog.Entries());
    EXPECT_EQ("Mail", Text(dialog, FileSelDialog::TitleId));
    dialog.Radio(FileSelDialog::NewByName)->click();
    EXPECT_TRUE(dialog.Control(FileSelDialog::DesignerId)->isEnabled());
    // The e-mail mode is still set here. It does not filter scenarios, so all four come back.
    EXPECT_EQ(4u, dialog.Entries().size());
}

// A name is listed in its own letters, a letter of it that would act rather than show by its number: an
// override cannot turn "a<U+202E>gnp.btl" round, a control cannot break the row. The battle opened is the
// file of the listed name.
TEST_F(FileSelDialogTest, AListedNameShowsItsActingLettersByNumber) {
    // The names are UTF-8 bytes: E2 80 AE is U+202E, the right-to-left override, and C3 A9 is é.
    // Shown as it stands, the first name would read "altb.png" on the screen.
    const std::string names[] = {"a\xE2\x80\xAEgnp.btl", "b\x01\r.btl", "jos\xC3\xA9.btl"};
    for (const std::string& name : names)
        Write("Saves/" + name, BattleText("Named", 5));
    FileSelDialog dialog(nullptr);
    dialog.Radio(FileSelDialog::OldByName)->click();
    // Entries gives the names as they are on disk, while the rows of the list hold the text for
    // display. The two must not be mixed up: a name with "<U+202E>" spelled out in it matches no
    // file.
    EXPECT_EQ(dialog.Entries(), std::vector<std::string>(std::begin(names), std::end(names)));
    ASSERT_EQ(dialog.List()->count(), 3);
    EXPECT_EQ(dialog.List()->item(0)->text(), QString::fromUtf8("a<U+202E>gnp.btl"));
    EXPECT_EQ(dialog.List()->item(1)->text(), QString::fromUtf8("b<U+0001><U+000D>.btl"));
    EXPECT_EQ(dialog.List()->item(2)->text(), QString::fromUtf8("jos\xC3\xA9.btl"));
    ASSERT_TRUE(dialog.Select(names[0]));
    EXPECT_EQ(dialog.Selected(), names[0]);
}

// A saved battle that is no text shows "(cannot be read)" in either order of the saved battles.
TEST_F(FileSelDialogTest, ADamagedBattleShowsThatItCannotBeReadByNameAndByDate) {
    // The length, 21, takes in the zero bytes and ends at the "7". That digit closes the fourth
    // line, so it must not turn up as the number of turns.
    Write("Saves/broken.btl", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n\x01\x02 7\n", 21));
    FileSelDialog dialog(nullptr);
    for (const int order : {FileSelDialog::OldByName, FileSelDialog::OldByDate}) {
        SCOPED_TRACE(order);
        dialog.Radio(order)->click();
        ASSERT_EQ(std::vector<std::string>{"broken.btl"}, dialog.Entries());
        EXPECT_EQ("(cannot be read)", Text(dialog, FileSelDialog::TitleId));
        EXPECT_EQ("", Text(dialog, FileSelDialog::TurnsId));
    }
}

TEST_F(FileSelDialogTest, TheModesListTheirOwnKindsAndTheCallerChoosesNothing) {
    Write("Scenarios/a.scn", ScenarioText("A", 3, "", ""));
    // The four battles share the name "a", so the extension alone decides which mode lists them.
    Write("Saves/a.btl", BattleText("Local", 3));
    Write("Saves/a.btx", BattleText("Network", 3));
    Write("Saves/a.bte", "----- PEMX Header -----\npw\npw\n");
    Write("Saves/a.btt", "----- PEM Header -----\n0 0\n" + BattleText("Hot seat", 3));
    // Backups and longer extensions are other kinds of file: no mode lists them.
    for (const char* other : {"Saves/b.btl~", "Saves/b.btlold", "Saves/b.btxx", "Saves/b.bte~",
                              "Saves/b.bttold", "Scenarios/b.scn~", "Scenarios/b.scnold"})
        Write(other, BattleText("Other", 3));
    FileSelDialog dialog(nullptr);
    dialog.Radio(FileSelDialog::OldByName)->click();
    const std::pair<int, const char*> kinds[] = {{FileSelDialog::NormalId, "a.btl"},
                                                 {FileSelDialog::HostId, "a.btx"},
                                                 {FileSelDialog::EmailId, "a.bte"},
                                                 {FileSelDialog::HotSeatId, "a.btt"}};
    for (const auto& [id, name] : kinds) {
        dialog.Radio(id)->click();
        EXPECT_EQ(std::vector<std::string>{name}, dialog.Entries()) << name;
    }
    dialog.Radio(FileSelDialog::HostId)->click();
    // The file was written as plain text with the title "Network", so the empty field comes from
    // the mode and not from contents that could not be read.
    EXPECT_EQ("", Text(dialog, FileSelDialog::TitleId)); // the network battle is enciphered
    dialog.Radio(FileSelDialog::EmailId)->click();
    EXPECT_EQ("*** Encrypted ***", Text(dialog, FileSelDialog::TitleId));
    EXPECT_EQ("", Text(dialog, FileSelDialog::TurnsId));
    dialog.Radio(FileSelDialog::HotSeatId)->click();
    EXPECT_EQ("Hot seat", Text(dialog, FileSelDialog::TitleId));

    // In this mode there is nothing to choose: the list is empty, yet OK stays enabled and accept
    // goes through with an empty selection. Code that uses the result must look at the mode before
    // it takes Selected for a file name.
    dialog.Radio(FileSelDialog::CallerId)->click();
    EXPECT_EQ(2, dialog.Mode());
    EXPECT_TRUE(dialog.Entries().empty());
    for (const int id : {101, 102, 103, 104})
        EXPECT_FALSE(dialog.Radio(id)->isEnabled()) << id;
    EXPECT_TRUE(Button(dialog, FileSelDialog::OkId)->isEnabled());
    EXPECT_FALSE(Button(dialog, FileSelDialog::DeleteId)->isEnabled());
    dialog.show();
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("", dialog.Selected());

    // Leaving the caller's mode must undo what it did: the radio buttons come back and the list is
    // filled again. A new dialog starts on the New list, so the entry is the scenario and not
    // "a.btl".
    FileSelDialog again(nullptr);
    again.Radio(FileSelDialog::CallerId)->click();
    again.Radio(FileSelDialog::NormalId)->click();
    for (const int id : {101, 102, 103, 104})
        EXPECT_TRUE(again.Radio(id)->isEnabled()) << id;
    EXPECT_EQ(std::vector<std::string>{"a.scn"}, again.Entries());
}

TEST_F(FileSelDialogTest, OkIsDisabledAndRefusedWhileNothingIsSelected) {
    FileSelDialog dialog(nullptr);
    EXPECT_TRUE(dialog.Entries().empty());
    EXPECT_FALSE(Button(dialog, FileSelDialog::OkId)->isEnabled());
    // The dialog must be on the screen first, since one that was never shown is invisible whether
    // accept was refused or not.
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    // A selection cleared by hand disables it too.
    Write("Scenarios/a.scn", ScenarioText("A", 3, "", ""));
    // The file was added after the dialog was built, so the list has to be read again before it
    // can appear.
    dialog.FillList();
    EXPECT_TRUE(Button(dialog, FileSelDialog::OkId)->isEnabled());
    // Row -1 means no current row in Qt. OK, the selected name and the preview must all follow it,
    // though the list itself still holds an entry.
    dialog.List()->setCurrentRow(-1);
    EXPECT_FALSE(Button(dialog, FileSelDialog::OkId)->isEnabled());
    EXPECT_EQ("", dialog.Selected());
    EXPECT_EQ("", Text(dialog, FileSelDialog::TitleId));
    dialog.List()->setCurrentRow(0);
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("a.scn", dialog.Selected());
}

TEST_F(FileSelDialogTest, DeleteAsksAndRemovesOnlyTheListedBattleInSaves) {
    Write("Saves/keep.btl", BattleText("Keep", 3));
    Write("Saves/gone.btl", BattleText("Gone", 3));
    Write("outside.btl", "outside the folder");
    // The link has a battle's extension and is therefore listed, while its target lies outside
    // "Saves". It shows whether Delete removes the entry itself or follows it.
    fs::create_symlink(home + "/outside.btl", home + "/Saves/link.btl");
    FileSelDialog dialog(nullptr);
    dialog.Radio(FileSelDialog::OldByName)->click();
    ASSERT_EQ((std::vector<std::string>{"gone.btl", "keep.btl", "link.btl"}), dialog.Entries());
    ASSERT_TRUE(dialog.Select("gone.btl"));
    // The answer is set before the click because the question is asked and answered inside it.
    // Cancel comes first, to show that the file survives the question itself.
    ui.AnswerBox(IDCANCEL);
    Button(dialog, FileSelDialog::DeleteId)->click();
    ASSERT_TRUE(Asked("OK to delete selected file?"));
    EXPECT_EQ("File Selection Dialog", test_support::LastBox(ui).caption);
    EXPECT_TRUE(fs::exists(home + "/Saves/gone.btl"));
    ui.AnswerBox(IDOK);
    Button(dialog, FileSelDialog::DeleteId)->click();
    EXPECT_FALSE(fs::exists(home + "/Saves/gone.btl"));
    // The list is filled again after a deletion, so the removed name is gone at once.
    EXPECT_EQ((std::vector<std::string>{"keep.btl", "link.btl"}), dialog.Entries());
    // A link in "Saves" goes itself; what it names stays.
    ASSERT_TRUE(dialog.Select("link.btl"));
    ui.AnswerBox(IDOK);
    dialog.OnDelete();
    // is_symlink looks at the link itself, whereas exists would follow it and report on the
    // target. The next line checks the target separately.
    EXPECT_FALSE(fs::is_symlink(home + "/Saves/link.btl"));
    EXPECT_TRUE(fs::exists(home + "/outside.btl"));
    EXPECT_EQ(std::vector<std::string>{"keep.btl"}, dialog.Entries());
    // Scenarios are never deleted: the button is off and the operation does nothing.
    Write("Scenarios/a.scn", ScenarioText("A", 3, "", ""));
    dialog.Radio(FileSelDialog::NewByName)->click();
    EXPECT_FALSE(Button(dialog, FileSelDialog::DeleteId)->isEnabled());
    const size_t asked = ui.Questions().size();
    // OnDelete is called directly because a disabled button ignores clicks; the operation has to
    // refuse by itself, before it asks anything.
    dialog.OnDelete();
    EXPECT_EQ(asked, ui.Questions().size());
    EXPECT_TRUE(fs::exists(home + "/Scenarios/a.scn"));
    EXPECT_TRUE(ui.Exhausted());
}

// Scenarios are never deleted: in each mode and either order of the New list, Delete asks nothing and
// the scenario stays, as do the saved battles of the same name that the Old list showed before.
TEST_F(FileSelDialogTest, DeleteWhileTheNewScenariosAreShownLeavesEveryFileInPlace) {
    Write("Scenarios/a.scn", ScenarioText("A", 3, "", ""));
    for (const char* battle : {"Saves/a.btl", "Saves/a.bte", "Saves/a.btt"})
        Write(battle, BattleText("A", 3));
    FileSelDialog dialog(nullptr);
    const size_t asked = ui.Questions().size();
    // Three modes with two orders make six passes on one dialog. The host's mode is left out, as
    // no ".btx" file is written that its Old list could show.
    for (const int mode : {FileSelDialog::NormalId, FileSelDialog::EmailId, FileSelDialog::HotSeatId})
        for (const int list : {FileSelDialog::NewByName, FileSelDialog::NewByLength}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(list));
            dialog.Radio(mode)->click();
            // The Old list is shown first in each pass so that a battle has just been selected. A
            // selection or folder kept from it would make the Delete below hit a file in "Saves".
            dialog.Radio(FileSelDialog::OldByName)->click();
            ASSERT_FALSE(dialog.Entries().empty());
            dialog.Radio(list)->click();
            ASSERT_EQ(std::vector<std::string>{"a.scn"}, dialog.Entries());
            ASSERT_TRUE(dialog.Select("a.scn"));
            EXPECT_FALSE(Button(dialog, FileSelDialog::DeleteId)->isEnabled());
            // Were it asked, the question would be answered yes.
            ui.AnswerBox(IDOK);
            dialog.OnDelete();
            // The count was taken once before the loops, so a question in an earlier pass would
            // show here as well. The prepared answers stay unused by design, which is why this
            // test does not check that they have run out.
            EXPECT_EQ(asked, ui.Questions().size());
            EXPECT_TRUE(fs::exists(home + "/Scenarios/a.scn"));
            for (const char* battle : {"/Saves/a.btl", "/Saves/a.bte", "/Saves/a.btt"})
                EXPECT_TRUE(fs::exists(home + battle)) << battle;
            EXPECT_EQ(std::vector<std::string>{"a.scn"}, dialog.Entries());
        }
}

// Pictures of a size and colour of their own; "bad" writes a file that is no picture.
void WritePicture(const std::string& path, QRgb colour, bool bad = false) {
    // The text starts with "BM", as a bitmap file does, so a look at the first two bytes would
    // accept it; only loading the picture shows that it is none.
    if (bad) {
        test_support::WriteText(path, "BM not a picture");
        return;
    }
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(colour);
    // The failed assertion leaves this helper and not the test that called it, which runs on with
    // the failure recorded.
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
}

TEST_F(FileSelDialogTest, TheLargeDialogShowsOneOfThePicturesThatLoadOrThePlainColour) {
    {
        // No "Screens" folder exists yet. Index 0 stands for no picture, and the window then gets
        // the plain colour.
        FileSelDialog none(nullptr);
        EXPECT_EQ(0, none.PictureIndex());
        EXPECT_EQ(QColor(245, 245, 245), none.palette().color(QPalette::Window));
    }
    fs::create_directories(home + "/Screens");
    WritePicture(home + "/Screens/FileSelDialogBackground3.bmp", qRgb(10, 20, 30), true);
    // The picture is chosen anew for each dialog, so one try would prove little; the broken number
    // 3 must be passed over in each of the five.
    for (int i = 0; i < 5; ++i) {
        FileSelDialog broken(nullptr);
        EXPECT_EQ(0, broken.PictureIndex());
    }
    WritePicture(home + "/Screens/FileSelDialogBackground7.bmp", qRgb(200, 100, 50));
    WritePicture(home + "/Screens/FileSelDialogBackground20.bmp", qRgb(50, 100, 200));
    for (int i = 0; i < 10; ++i) {
        FileSelDialog shown(nullptr);
        // The index is the number in the file's name, and either of the two good pictures may be
        // chosen. The broken number 3 is still in the folder and must not come up.
        EXPECT_TRUE(shown.PictureIndex() == 7 || shown.PictureIndex() == 20) << shown.PictureIndex();
        EXPECT_FALSE(shown.Picture().isNull());
        EXPECT_FALSE(shown.palette().brush(QPalette::Window).texture().isNull());
        FileSelSmallDialog small(nullptr);
        // The small dialog reports no picture even while two that load are in the folder.
        EXPECT_EQ(0, small.PictureIndex());
    }
}

TEST_F(FileSelDialogTest, BothSizesHaveTheSameControls) {
    FileSelDialog large(nullptr);
    FileSelSmallDialog small(nullptr);
    EXPECT_FALSE(large.IsSmall());
    EXPECT_TRUE(small.IsSmall());
    EXPECT_EQ("FileSelDialog", large.objectName().toStdString());
    EXPECT_EQ("FileSelSmallDialog", small.objectName().toStdString());
    EXPECT_TRUE(large.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(small.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ("File Selection Dialog", small.windowTitle().toStdString());
    // Both classes must offer every id here, as the shared code and these tests reach controls by
    // number whatever the size of the dialog.
    for (const int id : {101, 102, 103,  104,  105, 106, 107, 108,  109,  110, 111,
                         112, 113, 1026, 1027, 1,   2,   9,   1054, 1055, 1056}) {
        EXPECT_NE(nullptr, large.Control(id)) << id;
        EXPECT_NE(nullptr, small.Control(id)) << id;
    }
    EXPECT_EQ("Direct-Play Caller", small.Radio(FileSelDialog::CallerId)->text().toStdString());
    EXPECT_LT(small.height(), large.height());
}

TEST_F(FileSelDialogTest, HelpOpensTheManualAtTheCaption) {
    std::vector<std::string> opened;
    // The hook stands in for opening the document and records the destination it is given. It
    // holds a reference to the local vector, so it must be taken out again before the test ends; a
    // later call would otherwise write to a vector that is gone.
    qx::SetOpenDocumentHook([&opened](const std::string&, const std::string& destination) {
        opened.push_back(destination);
        return true;
    });
    // The manual is created empty, since the hook takes the place of a viewer and its contents are
    // not read.
    Touch("Manuals/user.pdf");
    FileSelDialog dialog(nullptr);
    Button(dialog, FileSelDialog::HelpId)->click();
    qx::SetOpenDocumentHook(nullptr);
    EXPECT_EQ(std::vector<std::string>{"File Selection Dialog"}, opened);
}

} // namespace
