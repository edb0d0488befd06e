/*
 * Checks the parameter form's fields on their own, without the editor's window: where a
 * CompoundField puts its children, how IntField and DoubleField turn text into values and back,
 * and how the modified state travels up to the group. Fields are built first, Create gives them
 * their Qt controls under a parent widget, and MoveTo then places these. Sizes can be asked for
 * before Create, but the tests touch edit boxes only after it. HoldsNumber and Refusal judge the
 * text, while GetValue reads what it can even from text they reject.
 */
#include "CompoundField.h"
#include "DoubleField.h"
#include "FieldText.h"
#include "IntField.h"
#include "PlatformTestSupport.h"

#include <QLineEdit>
#include <QWidget>
#include <cfloat>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Makes the application before the fixture's widgets.
struct WithApplication {
    WithApplication() { platformtest::EnsureApplication(); }
};

// Base classes are constructed before members, so the application exists by the time the parent
// widget is made. Qt requires that order for any QWidget.
class FieldTest : public ::testing::Test, private WithApplication {
protected:
    // A group of value fields, the ones listed with their row-break flag set.
    static std::unique_ptr<CompoundField> Group(int perRow, int children, std::vector<int> breaks = {}) {
        auto group = std::make_unique<CompoundField>("Group", perRow);
        // Break indices count from 0, so {2} puts the flag on the third field.
        for (int i = 0; i < children; ++i) {
            const bool rowBreak = std::find(breaks.begin(), breaks.end(), i) != breaks.end();
            group->Add(std::make_unique<IntField>("Field", i, rowBreak));
        }
        return group;
    }

    // The cast is unchecked and holds only because Group adds nothing but IntFields. Do not use it
    // on a group that contains groups.
    static QPoint EditAt(const CompoundField& group, int child) {
        return static_cast<const ValueField&>(*group.Children()[child]).EditControl()->pos();
    }

    // The groups are locals of the test bodies, so they are destroyed before this widget.
    QWidget parent;
};

TEST_F(FieldTest, RowsBreakAtFullRowsAndAtRowBreakChildren) {
    // Four per row, a break on the third: three children, then the fourth begins the next row.
    auto group = Group(4, 6, {2});
    group->Create(&parent);
    group->MoveTo(10, 100);
    EXPECT_EQ(group->LabelControl()->pos(), QPoint(12, 102));
    // A box's x is the group's 10, an indent of 50, 211 per column and 161 within the field. Its y
    // is 100 + 18 for the caption + 2, which gives 120, and 18 more in the second row.
    const std::vector<QPoint> edits = {{10 + 50 + 161, 120},           {10 + 50 + 211 + 161, 120},
                                       {10 + 50 + 2 * 211 + 161, 120}, {10 + 50 + 161, 138},
                                       {10 + 50 + 211 + 161, 138},     {10 + 50 + 2 * 211 + 161, 138}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(EditAt(*group, i), edits[i]) << "child " << i;
    EXPECT_EQ(group->Children()[0]->LabelControl()->pos(), QPoint(62, 120));
    EXPECT_EQ(group->GetHeight(), 18 + 2 * 18);
    // The width follows the widest row, which has three fields here because of the break, not the
    // four the group allows.
    EXPECT_EQ(group->GetWidth(), 50 + 3 * 211);

    // A break on the last child of a full row starts one new row, not two.
    auto full = Group(4, 5, {3});
    full->Create(&parent);
    full->MoveTo(0, 0);
    // Child 3 both fills the row and carries the break. Child 4 must land on the second row at 18
    // + 18 + 2 = 38; counting both reasons would put it at 56.
    EXPECT_EQ(EditAt(*full, 4), QPoint(50 + 161, 38));
    EXPECT_EQ(full->GetHeight(), 18 + 2 * 18);
    EXPECT_EQ(full->GetWidth(), 50 + 4 * 211);

    // 0 per row: one row until a row-break child.
    auto open = Group(0, 3, {1});
    EXPECT_EQ(open->GetHeight(), 18 + 2 * 18);
    // The break after the second field leaves rows of two and one, so two columns set the width.
    EXPECT_EQ(open->GetWidth(), 50 + 2 * 211);
}

TEST_F(FieldTest, EmptyGroupAndLeavesHaveTheirFixedSizes) {
    const CompoundField empty("Empty", 4);
    // An empty group is as wide as its label: 2 pixels of inset + 160. A leaf's 211 is the edit
    // box's offset of 161 + its width of 50.
    EXPECT_EQ(empty.GetWidth(), 162);
    EXPECT_EQ(empty.GetHeight(), 18);
    const IntField integer("Int", 1);
    EXPECT_EQ(integer.GetWidth(), 211);
    EXPECT_EQ(integer.GetHeight(), 18);
    // Groups nest: the root's rows are whole groups.
    CompoundField root("Root", 1);
    root.Add(Group(4, 5));
    root.Add(std::make_unique<CompoundField>("Empty", 4));
    // The root's caption takes 18, the first group 18 + 2 * 18 = 54 for its two rows, and the
    // empty group 18, 90 in all.
    EXPECT_EQ(root.GetHeight(), 18 + (18 + 2 * 18) + 18);
    EXPECT_EQ(root.GetWidth(), 50 + 50 + 4 * 211);
}

TEST_F(FieldTest, ControlsHaveThePixelSizesOfTheForm) {
    IntField field("Max Road", 7);
    field.Create(&parent);
    field.MoveTo(100, 36);
    EXPECT_EQ(field.LabelControl()->geometry(), QRect(102, 38, 160, 16));
    // The label covers x 102 to 261, so the edit box starting at 261 shares one pixel column with
    // it.
    EXPECT_EQ(field.EditControl()->geometry(), QRect(261, 38, 50, 16));
    EXPECT_EQ(field.LabelControl()->text(), "Max Road");
    EXPECT_EQ(field.EditControl()->text(), "7");
}

// Reading skips leading white space, takes one sign and then digits, and stops at the first other
// character. Without a digit the value is 0, so "- 5" gives 0 because the blank follows the sign.
// Numbers out of range stop at INT_MAX or INT_MIN and do not wrap.
TEST_F(FieldTest, IntegerTextReadsAsFarAsItMakesANumber) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"   42", 42},
        {"\t-17", -17},
        {"+8", 8},
        {"- 5", 0},
        {"3.9", 3},
        {"1e3", 1},
        {"99999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    IntField field("Field", 0);
    field.Create(&parent);
    for (const auto& c : cases) {
        field.EditControl()->setText(c.text);
        EXPECT_EQ(field.GetValue(), c.value) << '"' << c.text << '"';
    }
}

// An exponent counts only if it has digits, so "7e+" is 7. Hexadecimal stops at the x and gives 0,
// and the words for infinity and not-a-number give 0 too. A comma ends the number whatever the
// locale. Overflow yields the largest finite double with its sign, underflow 0.
TEST_F(FieldTest, RealTextReadsDecimalNumbersOnly) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"2.5", 2.5},         {"  -0.25x", -0.25}, {"1e3", 1000.0}, {"1.5E-2", 0.015}, {"7e", 7.0},
        {"7e+", 7.0},         {".5", 0.5},         {"5.", 5.0},     {"abc", 0.0},      {".", 0.0},
        {"inf", 0.0},         {"nan", 0.0},        {"0x10", 0.0},   {"+3", 3.0},       {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX}, {"1e-999", 0.0},     {"12,5", 12.0},
    };
    DoubleField field("Field", 0.0);
    field.Create(&parent);
    for (const auto& c : cases) {
        field.EditControl()->setText(c.text);
        EXPECT_EQ(field.GetValue(), c.value) << '"' << c.text << '"';
    }
}

// The check at OK and the value saved read one text alike: white space of any kind around a number
// is taken by both, so a number after a line end is not saved as 0.
TEST_F(FieldTest, WhiteSpaceAroundANumberIsReadAsTheCheckReadsIt) {
    IntField whole("Whole", 0);
    DoubleField real("Real", 0.0);
    whole.Create(&parent);
    real.Create(&parent);
    for (const char* space : {" ", "\t", "\n", "\v", "\f", "\r", "\r\n"}) {
        for (const bool leading : {true, false}) {
            const QString before = leading ? space : "";
            const QString after = leading ? "" : space;
            // The trace shows only the first character's code, so "\r" and "\r\n" both appear as
            // 13.
            SCOPED_TRACE(::testing::Message() << (leading ? "leading " : "trailing ") << int(space[0]));
            whole.EditControl()->setText(before + "-42" + after);
            real.EditControl()->setText(before + "2.5" + after);
            // An empty refusal means that the text is accepted.
            EXPECT_EQ(whole.Refusal().Length(), 0);
            EXPECT_EQ(real.Refusal().Length(), 0);
            EXPECT_TRUE(whole.HoldsNumber());
            EXPECT_TRUE(real.HoldsNumber());
            EXPECT_EQ(whole.GetValue(), -42);
            EXPECT_EQ(real.GetValue(), 2.5);
        }
    }
}

// What the check reads and what is saved is the whole text of the box, however long: no digit and no
// stray letter past some length is dropped unseen.
TEST_F(FieldTest, TheWholeTextCountsHoweverLong) {
    IntField whole("Whole", 0);
    DoubleField real("Real", 0.0);
    whole.Create(&parent);
    real.Create(&parent);
    struct Case {
        QString text;
        bool number;
        int integer;
        double value;
    };
    // The lengths lie around 255 characters. With 254 zeros before "10", a cut at 255 would read 1
    // instead of 10; with 255 zeros it would read 0. In the last case the stray x stands after 301
    // characters and must still make the text no number.
    const Case cases[] = {
        {QString(254, '0') + "10", true, 10, 10.0},     {QString(255, '0') + "10", true, 10, 10.0},
        {QString(255, ' ') + "7", true, 7, 7.0},        {QString(1000, '0') + "2.5", true, 2, 2.5},
        {"7" + QString(300, ' ') + "x", false, 7, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        whole.EditControl()->setText(c.text);
        real.EditControl()->setText(c.text);
        // Makes sure the box itself kept the full text, as otherwise the checks below would prove
        // nothing about long input.
        ASSERT_EQ(whole.EditControl()->text(), c.text);
        // For "2.5" the expected integer 2 differs from 2.5, so the whole-number field must refuse
        // the text, though its GetValue still reads 2.
        EXPECT_EQ(whole.HoldsNumber(), c.number && c.integer == c.value);
        EXPECT_EQ(real.HoldsNumber(), c.number);
        EXPECT_EQ(whole.Refusal().Length() == 0, c.number && c.integer == c.value);
        EXPECT_EQ(real.Refusal().Length() == 0, c.number);
        EXPECT_EQ(whole.GetValue(), c.integer);
        EXPECT_EQ(real.GetValue(), c.value);
    }
}

TEST_F(FieldTest, RealsShowSixDecimalsWhenThatKeepsTheValue) {
    DoubleField field("Field", 2.5);
    field.Create(&parent);
    EXPECT_EQ(field.EditControl()->text(), "2.500000");
    field.SetValue(10);
    EXPECT_EQ(field.EditControl()->text(), "10.000000");
    field.SetValue(-0.25);
    EXPECT_EQ(field.EditControl()->text(), "-0.250000");
    // Six decimals would change these; a save without edits must write what was read.
    for (const double value : {0.1234567, 1e-9, 1e300, -2.5e-7}) {
        field.SetValue(value);
        // The comparison is exact on purpose: the text shown must lead back to the same double.
        EXPECT_EQ(field.GetValue(), value) << field.EditControl()->text().toStdString();
        // Written out in full, 1e300 would need 301 digits, so values of this size must be shown
        // in a shorter form.
        EXPECT_LE(field.EditControl()->text().size(), 255);
    }
}

TEST_F(FieldTest, ModifiedFollowsTheEditBoxesOfTheGroup) {
    auto group = Group(4, 3);
    group->Create(&parent);
    EXPECT_FALSE(group->IsModified());
    auto& second = static_cast<IntField&>(*group->Children()[1]);
    second.EditControl()->selectAll();
    // insert counts as an edit and sets the box's modified flag, whereas setText would clear it.
    second.EditControl()->insert("5");
    EXPECT_TRUE(second.IsModified());
    EXPECT_TRUE(group->IsModified());
    // Showing a value is not an edit.
    second.SetValue(9);
    EXPECT_FALSE(group->IsModified());
    // Moves the cursor behind the 9 without selecting it, so the inserted 1 makes 91.
    second.EditControl()->end(false);
    second.EditControl()->insert("1");
    // Clearing the group must reach its children's boxes but leave their text alone, as the 91
    // below shows.
    group->SetModified(false);
    EXPECT_FALSE(group->IsModified());
    EXPECT_EQ(second.GetValue(), 91);
}

} // namespace
