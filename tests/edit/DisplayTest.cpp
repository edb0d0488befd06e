// What the designer sees: the unit dialog over the maximised main window, one menu per Alt key, the
// header dialog's lists wide enough for their longest entries, and a manual's contents whose entries
// never run into their page numbers.
#include "ContentsLine.h"
#include "EditTestSupport.h"
#include "EditorHelpCaptions.h"
#include "HeaderDialog.h"
#include "UnitDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>

namespace {

using edit::HeaderDialog;

class DisplayTest : public edittest::WindowFixture {};

// A tool window shown before its main window is on the screen ends up behind the maximised window.
TEST_F(DisplayTest, TheUnitDialogStandsOverTheMainWindow) {
    // The window is made here and not through the fixture's Start, because the unit dialog has to
    // be looked at before the main window is shown.
    window = std::make_unique<edit::MainWindow>(std::string(edittest::DemoScenario), edit::WindowHooks{});
    edit::UnitDialog* units = window->AvailableUnits();
    ASSERT_NE(units, nullptr);
    EXPECT_FALSE(units->isVisible()) << "shown before the main window";
    window->resize(1100, 800);
    window->show();
    edittest::Settle();
    EXPECT_TRUE(units->isVisible());
    // A widget has no window handle until its native window exists, so this is asserted before the
    // handle's transient parent is read.
    ASSERT_NE(units->windowHandle(), nullptr);
    EXPECT_EQ(units->windowHandle()->transientParent(), window->windowHandle())
        << "a tool window without its main window goes behind it";
}

TEST_F(DisplayTest, EveryMenuOfTheMenuBarHasAnAltKeyOfItsOwn) {
    Start();
    std::map<QChar, QString> taken;
    for (const QAction* menu : window->menuBar()->actions()) {
        const QString text = menu->text();
        const qsizetype amp = text.indexOf('&');
        // Menus without an ampersand, or with one as their last character, have no Alt key and are
        // left out.
        if (amp < 0 || amp + 1 >= text.size())
            continue;
        const QChar key = text[amp + 1].toLower();
        // The key is lower-cased, so &View and Re&vert would clash on v. emplace leaves the
        // earlier entry in place when the key is taken, which lets the message name both menus.
        const auto [at, fresh] = taken.emplace(key, text);
        EXPECT_TRUE(fresh) << text.toStdString() << " and " << at->second.toStdString() << " share Alt+"
                           << QString(key).toStdString();
    }
    // Keeps the test from passing merely because the loop skipped the menus: at least ten must
    // have a key.
    EXPECT_GE(taken.size(), 10u);
}

TEST_F(DisplayTest, TheHeaderDialogsListsShowTheirLongestEntriesWhole) {
    ScenarioHeader header;
    header.start = Phase(0, MovementPhase, Date(1914, 9, 22, 6));
    header.start.lastTurn = 12;
    header.aiFile = "main.ai";
    HeaderDialog dialog(HeaderDialog::FormOfTitle(), header, nullptr);
    int checked = 0;
    ui.AnswerDialog([&checked](QDialog& shown) {
        auto& d = static_cast<HeaderDialog&>(shown);
        // The layout's requests run as they would in front of a person before the lists are looked at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const int id : {102, 103, 104, 105, 106, 111, 112, 113}) {
            QComboBox* list = d.List(id);
            // The style works out the room for text without the frame and the arrow, so the
            // entries are measured against what is left and not against the widget's full width.
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = false;
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            for (int i = 0; i < list->count(); ++i) {
                EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width())
                    << id << " " << list->itemText(i).toStdString();
                ++checked;
            }
        }
        return IDCANCEL;
    });
    dialog.DoModal();
    // An empty list would pass the loop unseen, so the number of entries measured is checked as
    // well.
    EXPECT_GT(checked, 60);
}

TEST(ManualContents, AnEntryNeverRunsIntoItsPageNumber) {
    // This test has no fixture to start the application, and Qt needs one before fonts can be
    // measured.
    platformtest::EnsureApplication();
    const QFont font("DejaVu Sans", 9);
    const QFontMetrics metrics(font);
    const std::string longest =
        "Reinforcement Modification Error and every other word of a very long heading";
    std::vector<std::string> headings(std::begin(edit::helpcaptions::Captions),
                                      std::end(edit::helpcaptions::Captions));
    headings.push_back(longest);
    // The widths run from narrow to wide, so the captions and the long heading are tried both
    // where space is short and where there is more of it.
    for (const int width : {120, 200, 260, 400}) {
        for (const std::string& heading : headings) {
            const QRect place(12, 40, width, metrics.height() + 2);
            const manuals::ContentsLine line = manuals::LayOutContentsLine(metrics, place, heading, 123);
            EXPECT_LE(metrics.horizontalAdvance(line.heading), line.headingPlace.width())
                << heading << " " << width;
            // The gap is kept between the two places and not only between the drawn texts, so even
            // a heading that fills its place stays clear of the number.
            EXPECT_LE(line.headingPlace.right() + manuals::ContentsGap, line.numberPlace.left()) << heading;
            // QRect's right is left + width - 1, so for a width of 120 the number must end at 12 +
            // 119 = 131.
            EXPECT_EQ(line.numberPlace.right(), place.right());
            EXPECT_EQ(line.number, "123");
            // Shortening is allowed only when the full heading is wider than its place. Without
            // this check a layout that cut every heading would pass.
            if (metrics.horizontalAdvance(QString::fromStdString(heading)) <= line.headingPlace.width()) {
                EXPECT_EQ(line.heading.toStdString(), heading) << "a heading that fits is shown whole";
            }
        }
    }
}

} // namespace
