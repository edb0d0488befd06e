// The parameter dialog: the report it shows read-only, and its life through the battle's events.
#include "ParameterDialog.h"

#include "EngineKit.h"
#include "GameEvents.h"
#include "InfoTestSupport.h"
#include "ParameterReport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace engine_test;

namespace {

class ParameterDialogTest : public EngineFixture {
protected:
    void SetUp() override {
        info_test::EnsureApplication();
        EngineFixture::SetUp();
        parent = std::make_unique<QWidget>();
        dialog = std::make_unique<ParameterDialog>(parent.get());
    }
    // The dialog has to go before its parent. A widget deletes its children, so in the other order
    // the dialog would be deleted by the parent and then again by its own pointer.
    void TearDown() override {
        dialog.reset();
        parent.reset();
        EngineFixture::TearDown();
    }

    // Widgets come after the application, which the first test makes.
    std::unique_ptr<QWidget> parent;
    std::unique_ptr<ParameterDialog> dialog;
};

TEST_F(ParameterDialogTest, FillReportShowsTheReportReadOnlyLineByLine) {
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->windowTitle(), "Parameter Data Dialog");
    dialog->FillReport(*engine);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->Edit()->isReadOnly());
    const std::string report = ParameterReport::FillReport(*engine);
    EXPECT_EQ(dialog->Report(), report);
    QString lines = QString::fromStdString(report);
    // The report ends its lines with a carriage return and a line feed, while the editor gives its
    // text back with line feeds alone.
    lines.replace("\r\n", "\n");
    EXPECT_EQ(dialog->Edit()->toPlainText(), lines);
    // Tab stops of 96 dialog units: 24 average characters.
    const QFontMetrics metrics(dialog->Edit()->font());
    // The tolerance of 48 lets the average width be off by two pixels for each of the 24
    // characters.
    EXPECT_NEAR(dialog->Edit()->tabStopDistance(), 24.0 * metrics.averageCharWidth(), 24.0 * 2);
    EXPECT_TRUE(dialog->ForwardsKeys());
    EXPECT_TRUE(dialog->KeptKeys().empty());
}

TEST_F(ParameterDialogTest, ANewBattleRefreshesOnlyAShownDialogAndTheEndHidesIt) {
    GameEvents::GameEventsBase& events = GameEvents::Instance();
    // The dialog is never called here: it hears of the battle through the event alone, and while
    // hidden it must not even build a report.
    events.Post(GameEvents::NewScenario, engine.get());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(dialog->Report().empty());

    dialog->FillReport(*engine);
    // The flag changes the report's lines, so the comparison below fails if the dialog still holds
    // the old text.
    engine->pdata.hasDawnDusk = !engine->pdata.hasDawnDusk;
    events.Post(GameEvents::NewScenario, engine.get());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->Report(), ParameterReport::FillReport(*engine));

    for (const int kind : {GameEvents::EndScenario, GameEvents::NewReplay}) {
        // Filled again in every round, because the event before has hidden the dialog.
        dialog->FillReport(*engine);
        events.Post(kind, engine.get());
        EXPECT_FALSE(dialog->IsShown()) << GameEvents::KindName(kind);
    }
    dialog->FillReport(*engine);
    // A new scenario without an engine hides the dialog as the end of a battle does.
    events.Post(GameEvents::NewScenario, nullptr);
    EXPECT_FALSE(dialog->IsShown());
}

} // namespace
