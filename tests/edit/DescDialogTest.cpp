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
        shownDialog.TextEdit()->setPlainText(QString(70, 'z') + " tail");
        return IDOK;
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("First line. Second line.", shown);
    EXPECT_STREQ("Someone else", dialog.Author().c_str());
    ASSERT_EQ(2, ListCount(dialog.Lines()));
    EXPECT_STREQ("tail", ListNodeAt(dialog.Lines(), 2)->value.c_str());
    ListFreeAll(lines);
}

} // namespace
