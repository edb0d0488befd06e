/*
 * Prepares message boxes and file dialogs from Windows style flags and requests, then reads the
 * result off the Qt objects without waiting for a user. The box tests cover buttons, default
 * answer, icon, text, tabbed columns and width; the last test covers file dialogs. FigureLeft lays
 * a box's text out again in a document of its own, so that columns can be compared as numbers. The
 * fixture makes sure of the application first, since no widget can be created without it.
 */
#include "CaptionWidth.h"
#include "MessageBox.h"
#include "PlatformTestSupport.h"
#include "PlatformTypes.h"
#include "QtUiServices.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

class QtUiServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::EnsureApplication();
        ASSERT_TRUE(settings.isValid());
        qx::SettingsProfile::RedirectTo(settings.path().toStdString()); // the file dialog keeps a history
    }
    QTemporaryDir settings;
};

TEST_F(QtUiServicesTest, BoxesShowPlainTextWithTheirButtonsAndDefault) {
    struct Case {
        unsigned type;
        std::vector<int> answers;
        int defaultAnswer;
        QMessageBox::Icon icon;
    };
    // The default button flag counts along the buttons: MB_YESNO with MB_DEFBUTTON2 gives IDNO.
    // The last row asks for the third button of a box that has one, and IDOK stays the default.
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, QMessageBox::NoIcon},
        {MB_OKCANCEL | MB_ICONWARNING, {IDOK, IDCANCEL}, IDOK, QMessageBox::Warning},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONERROR, {IDYES, IDNO}, IDNO, QMessageBox::Critical},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONQUESTION,
         {IDYES, IDNO, IDCANCEL},
         IDCANCEL,
         QMessageBox::Question},
        {MB_OK | MB_ICONINFORMATION | MB_DEFBUTTON3, {IDOK}, IDOK, QMessageBox::Information},
    };
    for (const Case& c : cases) {
        QMessageBox box;
        const auto buttons = qx::PrepareMessageBox(box, "<b>Units</b> & more", "Caption", c.type);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), "<b>Units</b> & more");
        EXPECT_EQ(box.windowTitle(), "Caption");
        EXPECT_EQ(box.icon(), c.icon) << c.type;
        std::vector<int> answers;
        // Stays 0 when the box's default button is none of those returned, which matches no
        // expected answer.
        int defaultAnswer = 0;
        for (const auto& [button, answer] : buttons) {
            answers.push_back(answer);
            if (button == box.defaultButton())
                defaultAnswer = answer;
        }
        EXPECT_EQ(answers, c.answers) << c.type;
        EXPECT_EQ(defaultAnswer, c.defaultAnswer) << c.type;
    }
}

// Where a figure starts on the box, across the page: the box's label text laid out as the label does.
qreal FigureLeft(const QMessageBox& box, const QString& figure) {
    QTextDocument document;
    document.setDefaultFont(box.font());
    // The text is parsed in the format the box itself uses, so markup counts as markup only where
    // the box would treat it so.
    if (box.textFormat() == Qt::RichText)
        document.setHtml(box.text());
    else
        document.setPlainText(box.text());
    // Every call uses the same width, which makes positions from separate calls comparable.
    document.setTextWidth(800);
    document.size(); // lays the document out
    const QTextCursor found = document.find(figure);
    if (found.isNull())
        return -1;
    const QTextBlock block = found.block();
    // The cursor counts from the start of the document but the layout from the start of its block,
    // so the block's position is taken off.
    const int at = found.selectionStart() - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(at);
    if (!line.isValid())
        return -1;
    // The line's x is relative to its block, so the block's own left edge is added; without it,
    // figures in blocks with different left edges could not be compared.
    return document.documentLayout()->blockBoundingRect(block).left() + line.cursorToX(at);
}

// The speed box's figures stand in one column whatever the width of the words before them, and a text
// in a tag's brackets is still shown as it is.
TEST_F(QtUiServicesTest, TabbedFiguresOfABoxLineUp) {
    QMessageBox box;
    // The tabs differ from line to line, three after "Player Turn" and four after "AI Turn" and
    // "Replay <b>", so the column cannot be had by counting them.
    qx::PrepareMessageBox(
        box,
        "Game Action Delays (in milliseconds):\n\nPlayer Turn\t\t\t1365  \nAI Turn\t\t\t\t768   "
        "\nReplay <b>\t\t\t\t57    \n\nSmaller is faster",
        "Action Speed", MB_OK);
    const qreal player = FigureLeft(box, "1365");
    // FigureLeft answers -1 for a text it does not find; without this check, three missing figures
    // would agree with one another and pass as a column.
    ASSERT_GE(player, 0);
    EXPECT_NEAR(FigureLeft(box, "768"), player, 1.0);
    EXPECT_NEAR(FigureLeft(box, "57"), player, 1.0);
    EXPECT_GT(player, FigureLeft(box, "Player Turn"));
    QTextDocument shown;
    // Parsing the box's text as HTML gives back what a reader sees: a "<b>" left unescaped would
    // be taken as a tag and vanish from the plain text.
    shown.setHtml(box.text());
    EXPECT_TRUE(shown.toPlainText().contains("Replay <b>"));
    EXPECT_TRUE(shown.toPlainText().contains("Smaller is faster"));
}

// The title bar shows the caption whole: a short text under a long caption does not make the box so
// narrow that the caption is cut ("Multi-Pla… Message", "Re… age").
TEST_F(QtUiServicesTest, ABoxIsAsWideAsItsCaption) {
    for (const char* caption :
         {"Multi-Player Message", "Replay Message", "Incorrect password (else file read error)"}) {
        QMessageBox box;
        qx::PrepareMessageBox(box, "OK", caption, MB_OK);
        box.show();
        // Lets the pending show and layout events run before the width is measured.
        QCoreApplication::processEvents();
        EXPECT_GE(box.width(), qx::CaptionWidth(box, caption)) << caption;
        box.hide();
    }
}

TEST_F(QtUiServicesTest, FileDialogsFollowTheRequest) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Saves"));
    QMainWindow owner;
    owner.setGeometry(100, 100, 800, 600);

    // The filter is a description and a pattern, each ended by a bar; the dialog is expected to
    // list one name filter for the pair.
    qx::FileRequest open;
    open.folder = folder.filePath("Saves").toStdString();
    open.initialName = folder.filePath("Saves/battle.btl").toStdString();
    open.defaultExtension = "btl";
    open.filter = "Battle Files (*.btl)|*.btl|";
    open.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    open.owner = &owner;
    QFileDialog openDialog;
    qx::PrepareFileDialog(openDialog, open);
    EXPECT_EQ(openDialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(openDialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(openDialog.nameFilters(), QStringList{"Battle Files (*.btl)"});
    EXPECT_EQ(openDialog.directory().absolutePath(), folder.filePath("Saves"));
    EXPECT_EQ(openDialog.defaultSuffix(), "btl");
    const QPoint centre = openDialog.geometry().center();
    // QRect gives its centre in whole pixels, so an odd and an even size may put the two centres
    // one pixel apart.
    EXPECT_LE(std::abs(centre.x() - owner.geometry().center().x()), 1);
    EXPECT_LE(std::abs(centre.y() - owner.geometry().center().y()), 1);

    // The copy keeps the folder, filter, extension and owner, so the differences below come from
    // the save mark, the flags and the name.
    qx::FileRequest save = open;
    save.save = true;
    save.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // The folder field still says "Saves", so finding the current directory below shows that the
    // path in the initial name takes precedence over it.
    save.initialName = QDir::currentPath().toStdString() + "/*.btl";
    QFileDialog saveDialog;
    qx::PrepareFileDialog(saveDialog, save);
    EXPECT_EQ(saveDialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(saveDialog.fileMode(), QFileDialog::AnyFile);
    EXPECT_FALSE(saveDialog.testOption(QFileDialog::DontConfirmOverwrite));
    // The open request carries no OFN_OVERWRITEPROMPT, hence the opposite option on the two
    // dialogs.
    EXPECT_TRUE(openDialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(saveDialog.directory().absolutePath(), QDir::currentPath())
        << "a pattern names the folder only";

    save.title = "Save Map Snapshot";
    QFileDialog snapshotDialog;
    qx::PrepareFileDialog(snapshotDialog, save);
    EXPECT_EQ(snapshotDialog.windowTitle(), "Save Map Snapshot");
}

} // namespace
