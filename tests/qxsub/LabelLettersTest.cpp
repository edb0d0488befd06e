// A label's letters: an accented Western label is saved in the files' code page and reads back as typed; a
// letter the files cannot hold is refused at the Label Dialog, named, and no label is added.
#include "QxsubTestSupport.h"
#include "qxsub/LabelDialog.h"
#include "qxsub/MainWindow.h"

#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using qxsub::LabelDialog;

class LabelLettersTest : public qxsubtest::WindowFixture {
protected:
    // The Label Dialog's text when it opens for a click at the point; the label typed there (none: Cancel).
    QString AddLabelAt(double x, double y, const QString& text) {
        QString shown;
        ui.AnswerDialog([text, &shown](QDialog& opened) {
            auto& dialog = static_cast<LabelDialog&>(opened);
            shown = dialog.TextEdit()->text();
            if (text.isNull())
                return IDCANCEL;
            dialog.TextEdit()->setText(text);
            dialog.SizeEdit()->setText("1");
            return IDOK;
        });
        ClickPixel(true, LabelPixel(x, y));
        return shown;
    }
};

TEST_F(LabelLettersTest, AnAccentedLabelIsSavedInTheCodePageAndAForeignLetterIsRefusedByName) {
    StartOnDemoMap();
    window->Commands().Execute(501);
    Click(true, 11, 4);
    Click(false, 49, 35);
    window->Commands().Execute(502);
    const int before = ListCount(window->Sub().labels);
    AddLabelAt(30.5, 12.5, QString::fromUtf8("Gué de l'Écluse"));
    ASSERT_EQ(ListCount(window->Sub().labels), before + 1);
    AddLabelAt(35.5, 20.5, QString::fromUtf8("渡口"));
    EXPECT_TRUE(Asked("The label cannot hold the letter \"\xE6\xB8\xA1\""));
    EXPECT_EQ(ListCount(window->Sub().labels), before + 1) << "the refused label is not added";
    EXPECT_EQ(AddLabelAt(36.5, 22.5, QString()), QString::fromUtf8("Gué de l'Écluse"))
        << "the dialog opens again with the last label, as typed";
    ui.AnswerFile(HomePath("Scenarios/letters.map"));
    window->Commands().Execute(104);
    ASSERT_FALSE(window->IsModified()) << ErrorLog();
    const std::string saved = test_support::ReadText(HomePath("Scenarios/letters.map"));
    EXPECT_NE(saved.find(" Gu\xE9 de l'\xC9"
                         "cluse\n"),
              std::string::npos)
        << saved;
}

} // namespace
