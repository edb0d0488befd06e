// The files' letters at the window side: a typed text is checked letter by letter as typed, the refusal
// names the first letter the files cannot hold so that a person can find it, and a box shows a file's
// text in the letters the file meant.
#include "FileTextUi.h"

#include "LastBox.h"
#include "MessageBox.h"
#include "PlatformTestSupport.h"
#include "QtUiServices.h"
#include "xmfc/SmartDialog.h"

#include <QLineEdit>
#include <QMessageBox>

namespace {

class FileTextUiTest : public platformtest::ScriptedFixture {};

TEST_F(FileTextUiTest, EveryTypedLetterTheFilesCannotSaveAsItselfIsRefusedByName) {
    const QChar high(char16_t{0xD83D});
    const QChar low(char16_t{0xDE80});
    struct Case {
        const char* what;
        QString typed;
        QString unheld; // none: the files hold the text
        const char* named;
    };
    const Case cases[] = {
        {"Western letters", QString::fromUtf8("Régiment € “1914” Œuvre"), {}, ""},
        {"a free byte of the code page", QString(QChar(0x81)), {}, ""},
        {"a letter outside the code page", QString::fromUtf8("Kit Ж"), QString::fromUtf8("Ж"),
         "\"\xD0\x96\" (U+0416)"},
        {"CJK", QString::fromUtf8("中文"), QString::fromUtf8("中"), "\"\xE4\xB8\xAD\" (U+4E2D)"},
        {"a pair of surrogates", QString::fromUtf8("tank 🚀"), QString::fromUtf8("🚀"),
         "\"\xF0\x9F\x9A\x80\" (U+1F680)"},
        {"a leading byte-order mark", QString(QChar(0xFEFF)) + "Kit", QString(QChar(0xFEFF)), "U+FEFF"},
        {"a byte-order mark before a foreign letter", QString::fromUtf8("Kit\uFEFF Ж"),
         QString(QChar(0xFEFF)), "U+FEFF"},
        {"a lone high surrogate", "Kit" + QString(high), QString(high), "U+D83D"},
        {"a lone low surrogate", QString(low) + "Kit", QString(low), "U+DE80"},
        {"a control that would be the euro", "Kit" + QString(QChar(0x80)), QString(QChar(0x80)), "U+0080"},
        {"a control that would be the ellipsis", QString(QChar(0x85)), QString(QChar(0x85)), "U+0085"},
        {"a control that would be Y with diaeresis", QString(QChar(0x9F)), QString(QChar(0x9F)), "U+009F"},
        {"a wide blank", QString::fromUtf8("Kit\u3000"), QString(QChar(0x3000)), "U+3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qx::UnheldLetter(c.typed), c.unheld);
        QLineEdit edit(c.typed);
        const size_t asked = ui.Questions().size();
        EXPECT_EQ(RefuseUnheldLetter(&edit, c.typed, "The title", "Header Dialog"), !c.unheld.isEmpty());
        if (c.unheld.isEmpty()) {
            EXPECT_EQ(ui.Questions().size(), asked);
            EXPECT_EQ(qx::FromFileText(qx::ToFileText(c.typed)), c.typed) << "saved as typed";
            continue;
        }
        EXPECT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_EQ(test_support::LastBox(ui).text, std::string("The title cannot hold the letter ") + c.named +
                                                      ": the files hold only the letters of Western European "
                                                      "languages.");
        EXPECT_EQ(test_support::LastBox(ui).caption, "Header Dialog");
    }
}

// The box's text and caption hold a file's text in its code page among the program's own UTF-8.
TEST_F(FileTextUiTest, ABoxShowsAFilesTextInTheLettersOfItsCodePage) {
    struct Case {
        std::string text;
        QString shown;
    };
    const Case cases[] = {
        {"Strategy Chosen [Op\xE9ration Nord]", QString::fromUtf8("Strategy Chosen [Opération Nord]")},
        {"\x93Marne\x94 \x80 \x85", QString::fromUtf8("“Marne” € …")},
        {"Saved\xE2\x80\xA6", QString::fromUtf8("Saved…")},
        // A letter that would act on the text around it shows as its number; line ends and tabs lay the
        // text out.
        {"a\xE2\x80\xAEgnp.exe\x01", QString::fromUtf8("a<U+202E>gnp.exe<U+0001>")},
        {"x\xC2\x85y", QString::fromUtf8("x<U+0085>y")},
        {"y\x81", QString::fromUtf8("y<U+0081>")},
        {"One\r\nTwo", QString::fromUtf8("One\r\nTwo")},
    };
    for (const Case& c : cases) {
        QMessageBox box;
        qx::PrepareMessageBox(box, c.text, c.text, MB_OK);
        EXPECT_EQ(box.text(), c.shown) << c.text;
        EXPECT_EQ(box.windowTitle(), c.shown) << c.text;
        EXPECT_FALSE(box.text().contains(QChar::ReplacementCharacter));
    }
}

} // namespace
