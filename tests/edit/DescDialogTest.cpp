/*
 * Checks how the description dialog turns a list of lines into one text and back. Lines are shown
 * joined by blanks; on OK, old lines found whole at either end of the text are kept and what lies
 * between is cut into new lines. The first tests call CutLines and KeepUnchangedLines directly,
 * the later ones run the whole dialog with a queued answer.
 */
#include "DescDialog.h"

#include "EditTestSupport.h"
#include "MessageBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using edit::DescDialog;

namespace {

struct CutCase {
    std::string text;
    std::vector<std::string> lines;
};

// A cut falls on a blank at index 60 or later, counted afresh for each line, and drops that blank.
// After 60 letters the blank is at index 60 and cuts; after 59 it is at index 59 and does not.
// Text with no such blank stays one line however long, and a newline counts as a blank.
TEST(DescDialogCut, LinesEndAtTheFirstBlankFromTheSixtiethCharacter) {
    const std::string a60(60, 'a');
    const std::string a59(59, 'a');
    const CutCase cases[] = {
        {"", {}},
        {std::string(150, 'x'), {std::string(150, 'x')}},
        {a60 + " b", {a60, "b"}},
        {a59 + " b", {a59 + " b"}},
        {"0123456789 " + a60 + " c", {"0123456789 " + a60, "c"}},
        {a60 + " " + a60 + " " + a60, {a60, a60, a60}},
        {a60 + " ", {a60}},
        {"one\ntwo", {"one two"}},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(c.lines, DescDialog::CutLines(c.text)) << c.text;
}

// The kept lines the edited text still holds whole at its start and its end stay as they were, byte for
// byte, CRs included; only what lies between them is cut anew.
TEST(DescDialogCut, OnlyTheChangedTextIsCutAnew) {
    const std::string a60(60, 'a');
    const std::vector<std::string> kept = {"Two German divisions held by a French\r", "division.", "Short."};
    // The CR ending the first kept line appears as a newline, followed by the joining blank.
    const std::string shown = "Two German divisions held by a French\n division. Short.";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    // A kept line counts as whole only with a blank or the text's end beside it: in
    // "division.Short." neither old line is found, so the two are cut anew as one.
    const Case cases[] = {
        {"unchanged", shown, kept},
        {"unchanged, the CR as typed", "Two German divisions held by a French\r division. Short.", kept},
        {"the middle line changed",
         "Two German divisions held by a French\n brigade. Short.",
         {kept[0], "brigade.", kept[2]}},
        {"text added at the end", shown + " " + a60 + " more", {kept[0], kept[1], kept[2], a60, "more"}},
        {"text added at the start", "New: " + shown, {"New:", kept[0], kept[1], kept[2]}},
        {"the last line removed", "Two German divisions held by a French\n division.", {kept[0], kept[1]}},
        {"a line joined to the next",
         "Two German divisions held by a French\n division.Short.",
         {kept[0], "division.Short."}},
        {"everything removed", "", {}},
        {"everything replaced", "Other.", {"Other."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescDialog::KeepUnchangedLines(kept, c.text), c.lines) << c.what;
    // Empty kept lines stand between their blanks too.
    EXPECT_EQ(DescDialog::KeepUnchangedLines({"", "b", ""}, " b "), (std::vector<std::string>{"", "b", ""}));
    // With nothing kept, the whole text goes through the cutting rule.
    EXPECT_EQ(DescDialog::KeepUnchangedLines({}, "new"), (std::vector<std::string>{"new"}));
}

class DescDialogTest : public edittest::HomeFixture {};

TEST_F(DescDialogTest, LinesAreShownJoinedAndCutAgainOnClose) {
    List<CharString> lines;
    ListAppend(lines, CharString("First line."));
    ListAppend(lines, CharString("Second line."));
    DescDialog dialog("An author", lines, nullptr);
    std::string shown;
    ui.AnswerDialog([&shown](QDialog& d) {
        auto& shownDialog = static_cast<DescDialog&>(d);
        shown = shownDialog.TextEdit()->toPlainText().toStdString();
        EXPECT_EQ("An author", shownDialog.AuthorEdit()->text().toStdString());
        shownDialog.AuthorEdit()->setText("Someone else");
        // The only blank is at index 70, past the limit, so the text becomes two lines.
        shownDialog.TextEdit()->setPlainText(QString(70, 'z') + " tail");
        return IDOK;
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("First line. Second line.", shown);
    EXPECT_STREQ("Someone else", dialog.Author().c_str());
    ASSERT_EQ(2, ListCount(dialog.Lines()));
    // ListNodeAt counts from 1, so 2 is the last line here.
    EXPECT_STREQ("tail", ListNodeAt(dialog.Lines(), 2)->value.c_str());
    ListFreeAll(lines);
}

// OK with nothing edited writes back the author and the lines as they were read: short lines stay short
// and a kept CR stays a CR.
TEST_F(DescDialogTest, OkWithNoEditKeepsTheLinesByteForByte) {
    // The cutting rule alone would join "division" with the text after it and lose the empty line.
    const std::vector<std::string> read = {
        "Two German reserve divisions force the crossings, held by a French\r", "division\r", "",
        "Sixteen turns."};
    List<CharString> lines;
    for (const std::string& line : read)
        ListAppend(lines, CharString(line.c_str()));
    DescDialog dialog("The Morvane project\r", lines, nullptr);
    // The answer is a bare result code, so the dialog closes with its fields untouched.
    ui.AnswerDialog(int{IDOK});
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("The Morvane project\r", dialog.Author().c_str());
    std::vector<std::string> after;
    for (const ListNode<CharString>* node = dialog.Lines().head; node; node = node->next)
        after.emplace_back(node->value.c_str());
    EXPECT_EQ(after, read);
    ListFreeAll(lines);
}

} // namespace
