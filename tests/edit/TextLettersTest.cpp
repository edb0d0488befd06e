// The letters a designer types in the scenario's texts: the title, the author and description, a strategy's
// and an operation's names. A letter the scenario file holds is saved as the file's Western code page and
// shown as typed in every view, after the save and after reopening, and the game reads it as written; any
// other letter is refused at the dialog, named, and the field keeps what it held.
#include "CountingStreamBuffer.h"
#include "DescDialog.h"
#include "EditTestSupport.h"
#include "HeaderDialog.h"
#include "StrategyDialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class TextLettersTest : public edittest::WindowFixture {
protected:
    template <class D> void Answer(std::function<void(D&)> act) {
        ui.AnswerDialog([act = std::move(act)](QDialog& dialog) {
            act(dynamic_cast<D&>(dialog));
            return IDOK;
        });
    }
    // The header's title as its dialog shows it.
    QString ShownTitle() {
        QString shown;
        Answer<edit::HeaderDialog>([&shown](edit::HeaderDialog& d) { shown = d.Edit(101)->text(); });
        window->Commands().Execute(201);
        return shown;
    }
    // The author and the description as their dialog shows them.
    std::pair<QString, QString> ShownDescription() {
        std::pair<QString, QString> shown;
        Answer<edit::DescDialog>([&shown](edit::DescDialog& d) {
            shown = {d.AuthorEdit()->text(), d.TextEdit()->toPlainText()};
        });
        window->Commands().Execute(202);
        return shown;
    }
    // The rows of the Strategy list.
    QStringList ShownStrategies() {
        QStringList rows;
        ui.AnswerDialog([&rows](QDialog& dialog) {
            const auto* list = dynamic_cast<edit::StrategyDialog&>(dialog).List();
            for (int row = 0; row < list->count(); ++row)
                rows << list->item(row)->text();
            return IDCANCEL;
        });
        window->Commands().Execute(609);
        return rows;
    }
};

TEST_F(TextLettersTest, EachTextFieldKeepsTheLettersTheFileHoldsAndRefusesTheOthersByName) {
    struct Case {
        const char* what;
        QString typed;
        const char* held;  // the file's bytes; none when refused
        const char* named; // the letter as the refusal names it
    };
    const Case cases[] = {
        {"ASCII", "Hold the fords", "Hold the fords", nullptr},
        {"accented Latin", QString::fromUtf8("Régiment d'élite, Straße"),
         "R\xE9giment d'\xE9lite, Stra\xDF"
         "e",
         nullptr},
        {"the code page's own letters", QString::fromUtf8("Œuvre € “1914”"),
         "\x8Cuvre \x80 \x93"
         "1914\x94",
         nullptr},
        {"CJK", QString::fromUtf8("渡河作戦"), nullptr, "\"渡\" (U+6E21)"},
        {"a Latin letter outside the code page", QString::fromUtf8("Łódź"), nullptr, "\"Ł\" (U+0141)"},
        // Pasted text: a byte-order mark hides nothing after it, and invisible letters are named by number.
        {"a byte-order mark", QString::fromUtf8("Kit\uFEFF Ж"), nullptr, "U+FEFF"},
        {"a control the code page would read as the ellipsis", "Kit" + QString(QChar(0x85)), nullptr,
         "U+0085"},
        {"a lone surrogate", "Kit" + QString(QChar(char16_t{0xD800})), nullptr, "U+D800"},
    };
    StartOnDemo();
    Control& engine = window->Engine();
    const std::string path = HomePath("Scenarios/Letters.scn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string titleBefore = engine.title.c_str();
        const size_t asked = ui.Questions().size();
        Answer<edit::HeaderDialog>([&c](edit::HeaderDialog& d) { d.Edit(101)->setText(c.typed); });
        window->Commands().Execute(201);
        Answer<edit::DescDialog>([&c](edit::DescDialog& d) {
            d.AuthorEdit()->setText(c.typed);
            d.TextEdit()->setPlainText(c.typed);
        });
        window->Commands().Execute(202);
        QString listedAfterAdd;
        ui.AnswerDialog([&listedAfterAdd](QDialog& dialog) {
            auto& strategies = dynamic_cast<edit::StrategyDialog&>(dialog);
            strategies.OnAdd();
            const QListWidget* list = strategies.List();
            listedAfterAdd = list->count() > 0 ? list->item(list->count() - 1)->text() : QString();
            return IDCANCEL;
        });
        Answer<edit::AddStrategyDialog>(
            [&c](edit::AddStrategyDialog& d) { d.Edit(edit::AddStrategyDialog::NameId)->setText(c.typed); });
        window->Commands().Execute(609);

        if (!c.held) {
            const auto& questions = ui.Questions();
            int refusals = 0;
            for (size_t at = asked; at < questions.size(); ++at)
                refusals += questions[at].text.find(std::string("cannot hold the letter ") + c.named + ":") !=
                            std::string::npos;
            EXPECT_EQ(refusals, 3)
                << "the title, the author (the first refused field of its dialog) and the strategy's name";
            EXPECT_EQ(engine.title.c_str(), titleBefore) << "the field keeps what it held";
            EXPECT_FALSE(ShownStrategies().contains(c.typed));
            continue;
        }
        EXPECT_STREQ(engine.title.c_str(), c.held);
        EXPECT_TRUE(window->windowTitle().contains(c.typed)) << window->windowTitle().toStdString();
        EXPECT_TRUE(listedAfterAdd.contains(c.typed))
            << "the Strategy list right after Add: " << listedAfterAdd.toStdString();
        ui.AnswerFile(path);
        window->Commands().Execute(104);
        ASSERT_FALSE(window->IsModified()) << ErrorLog();
        const std::string saved = test_support::ReadText(path);
        EXPECT_NE(saved.find(std::string(c.held) + "\n"), std::string::npos)
            << "the file holds the code page";

        ASSERT_TRUE(window->OpenScenario(path.c_str()));
        EXPECT_EQ(ShownTitle(), c.typed);
        EXPECT_TRUE(window->windowTitle().contains(c.typed)) << window->windowTitle().toStdString();
        EXPECT_EQ(ShownDescription(), std::make_pair(c.typed, c.typed));
        EXPECT_TRUE(ShownStrategies().filter(c.typed).size() > 0);

        auto game = std::make_unique<Control>();
        std::istringstream file(saved);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        ASSERT_TRUE(game->Scenario::Read(in)) << "at or before line " << counting.ReportLine();
        EXPECT_STREQ(game->title.c_str(), c.held) << "the game reads what was written";
    }
}

} // namespace
