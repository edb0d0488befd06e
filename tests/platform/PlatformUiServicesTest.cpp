/*
 * Asks questions through the installed service and checks that the scripted one answers from its
 * queues, records what was asked and falls back when a queue is empty. Boxes then give their
 * default button, while file and modal dialogs are cancelled. The fixture installs the script
 * before each test, so MessageBoxX and qx::Ui() both end up there. The remaining tests cover the
 * open box state, the wait cursor's nesting, the event pump and the translation of file filters.
 */
#include "Auxiliary.h"
#include "MessageBox.h"
#include "PlatformTestSupport.h"
#include "QtUiServices.h"
#include "WaitCursor.h"

#include <QDialog>
#include <QLineEdit>
#include <optional>
#include <string>
#include <vector>

namespace {

using UiServicesTest = platformtest::ScriptedFixture;

TEST_F(UiServicesTest, BoxesTakeQueuedAnswersThenTheDefaultButton) {
    // One answer for four boxes: the first takes it and the other three fall back to their default
    // buttons, which is why three count as unscripted.
    ui.AnswerBox(IDNO);
    EXPECT_EQ(MessageBoxX("Save?", "File Has Changed", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(ui.Unscripted(), 0);
    EXPECT_EQ(MessageBoxX("Again?", "Caption", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(MessageBoxX("Sure?", "Caption", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(MessageBoxX("Note", "Caption", MB_OK), IDOK);
    EXPECT_EQ(ui.Unscripted(), 3);
    ASSERT_EQ(ui.Questions().size(), 4u);
    EXPECT_EQ(ui.Questions()[0].caption, "File Has Changed");
    EXPECT_EQ(ui.Questions()[0].type, unsigned{MB_YESNOCANCEL | MB_ICONQUESTION});
    EXPECT_TRUE(ui.Exhausted());
}

TEST_F(UiServicesTest, LoggedErrorsWithABoxReachTheServiceUnlessInTestMode) {
    LOG_AT(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "Test", "%s not found", "x.scn");
    EXPECT_TRUE(Asked("x.scn not found"));
    // Needs no reset here, because the fixture's TearDown puts the saved mode back.
    qx::_test_mode = true;
    LOG_AT(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "Test", "%s not found", "y.scn");
    EXPECT_FALSE(Asked("y.scn"));
}

TEST_F(UiServicesTest, FileAnswersGiveThePathAndTheBareName) {
    ui.AnswerFile("/tmp/Saves/battle.btl");
    // A scripted cancel is an answer too, so of the three requests below only the last counts as
    // unscripted.
    ui.CancelFile();
    qx::FileRequest request;
    request.filter = "Battle Files (*.btl)|*.btl|";
    const auto chosen = qx::Ui().ChooseFile(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, "/tmp/Saves/battle.btl");
    EXPECT_EQ(chosen->name, "battle.btl");
    EXPECT_FALSE(qx::Ui().ChooseFile(request).has_value());
    EXPECT_FALSE(qx::Ui().ChooseFile(request).has_value()) << "unscripted: cancelled";
    EXPECT_EQ(ui.Unscripted(), 1);
    EXPECT_EQ(ui.FileRequests().size(), 3u);
}

TEST_F(UiServicesTest, DialogScriptsFillControlsAndEndTheDialog) {
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    // The script runs while the dialog is shown, and what it returns becomes the result of
    // RunModal.
    ui.AnswerDialog([&](QDialog& shown) {
        EXPECT_TRUE(shown.isVisible());
        edit->setText("Smith");
        return int{IDOK};
    });
    EXPECT_EQ(qx::Ui().RunModal(dialog), IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(edit->text(), "Smith");
    EXPECT_EQ(qx::Ui().RunModal(dialog), IDCANCEL) << "unscripted dialogs are cancelled";
    EXPECT_EQ(ui.DialogsRun(), 2);
}

// A box, a file dialog or a modal dialog counts as open while it waits for its answer, also one inside
// another, and no longer once answered; the beep and the wait cursor open nothing.
TEST_F(UiServicesTest, AQuestionCountsAsAnOpenBoxWhileItWaitsForItsAnswer) {
    std::vector<bool> openWhileAsked;
    ui.AnswerBox([&](const qx::ScriptedUiServices::Question&) {
        openWhileAsked.push_back(qx::BoxOpen());
        ui.AnswerFile([&](const qx::FileRequest&) {
            openWhileAsked.push_back(qx::BoxOpen());
            return std::optional<std::string>();
        });
        qx::Ui().ChooseFile(qx::FileRequest());
        // The inner file dialog has been answered but the outer box has not. A plain flag cleared
        // by the inner one would give false here, so open questions must be tracked by nesting.
        openWhileAsked.push_back(qx::BoxOpen());
        return int{IDOK};
    });
    ui.AnswerDialog([&](QDialog&) {
        openWhileAsked.push_back(qx::BoxOpen());
        return int{IDOK};
    });
    EXPECT_FALSE(qx::BoxOpen());
    MessageBoxX("Note", "Caption", MB_OK);
    EXPECT_FALSE(qx::BoxOpen());
    QDialog dialog;
    qx::Ui().RunModal(dialog);
    qx::Ui().Beep();
    qx::Ui().SetWaitCursor(true);
    EXPECT_FALSE(qx::BoxOpen());
    qx::Ui().SetWaitCursor(false);
    // In order: the box, the file dialog inside it, the box again, and the modal dialog.
    EXPECT_EQ(openWhileAsked, (std::vector<bool>{true, true, true, true}));
}

TEST_F(UiServicesTest, WaitCursorRestoresOnceEarlyOrAtTheEnd) {
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            EXPECT_EQ(ui.WaitCursorDepth(), 2);
            inner.Restore();
            // Neither this second call nor the destructor may lower the depth again; if one did,
            // the outer cursor would be lost and the check after the block would find less than 1.
            inner.Restore();
            EXPECT_EQ(ui.WaitCursorDepth(), 1);
        }
        EXPECT_EQ(ui.WaitCursorDepth(), 1);
    }
    EXPECT_EQ(ui.WaitCursorDepth(), 0);
}

TEST_F(UiServicesTest, PumpMessagesRunsPendingEvents) {
    bool ran = false;
    // A queued call is only posted here, so the flag stays false until the event loop is pumped.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    PumpMessages();
    EXPECT_TRUE(ran);
}

TEST(NameFilters, WindowsFiltersBecomeQtNameFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    // Descriptions and patterns alternate between bars. "Maps|*.map;*.sub|" has no pattern in its
    // description, so the patterns are added in brackets with a space for the semicolon; "Battle
    // Files (*.btl)" already shows its own and is kept. An empty filter or a description without a
    // pattern gives all files.
    const Case cases[] = {
        {"Battle Files (*.btl)|*.btl|", {"Battle Files (*.btl)"}},
        {"Scenario Files (*.scn)|*.scn|Battle Files (*.btl)|*.btl|",
         {"Scenario Files (*.scn)", "Battle Files (*.btl)"}},
        {"Maps|*.map;*.sub|", {"Maps (*.map *.sub)"}},
        {"", {"All Files (*)"}},
        {"Broken|", {"All Files (*)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qx::NameFiltersOf(c.filter), c.expected) << c.filter;
}

} // namespace
