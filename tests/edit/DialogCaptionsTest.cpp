// The captions of the editor's list and add dialogs against their tables: each dialog, shown over the
// demo, says which dialog it is.
#include "AIBridgeCommand.h"
#include "AIBridgeDialogs.h"
#include "AddAttachDialog.h"
#include "CorpsAttachDialog.h"
#include "EditTestSupport.h"
#include "ReleaseDialogs.h"
#include "StrategyDialogs.h"
#include "SupplyVarDialog.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class DialogCaptionsTest : public edittest::WindowFixture {};

// Builds each dialog through its row's factory, runs it modally and compares the window title read
// while it is shown with the caption in the row.
TEST_F(DialogCaptionsTest, EachDialogShowsItsCaption) {
    StartOnDemo();
    Control& engine = window->Engine();
    // One row copies the first release, so the demo must hold at least one. The assertion ends the
    // test before a null head could be dereferenced.
    ASSERT_NE(engine.releases.head, nullptr);
    const Release release = engine.releases.head->value;
    const AIBridgeCommand bridge;
    // The factories capture by reference and run only in the loop below, so everything they use is
    // declared ahead of the table and outlives it.
    Operation operation;
    QWidget* parent = window.get();
    // Three of the dialogs want a callback taking two ints. Nothing is chosen in them here, so an
    // empty one will do.
    const auto none = [](int, int) {};
    const struct {
        const char* caption;
        std::function<std::unique_ptr<CSmartDialog>()> make;
    } rows[] = {
        {"Add Release Dialog", [&] { return std::make_unique<edit::RelAddDialog>(engine, parent); }},
        {"Modify Release Dialog", [&] { return std::make_unique<edit::RelModifyDialog>(release, parent); }},
        {"Release Dialog", [&] { return std::make_unique<edit::ReleaseDialog>(engine, parent); }},
        {"Add Withdrawal Dialog", [&] { return std::make_unique<edit::WithAddDialog>(engine, parent); }},
        {"Withdrawal Dialog", [&] { return std::make_unique<edit::WithdrawDialog>(engine, parent); }},
        {"Supply Variation Dialog", [&] { return std::make_unique<edit::SupplyVarDialog>(engine, parent); }},
        {"Add Supply Variation Dialog", [&] { return std::make_unique<edit::AddVarDialog>(parent); }},
        {"Corps Attachment Dialog", [&] { return std::make_unique<CorpsAttachDialog>(parent, engine, 0); }},
        {"Add Attachment Dialog", [&] { return std::make_unique<AddAttachDialog>(parent, engine, 0); }},
        {"Strategy Dialog",
         [&] { return std::make_unique<edit::StrategyDialog>(engine, nullptr, nullptr, parent); }},
        {"Add Strategy Dialog", [&] { return std::make_unique<edit::AddStrategyDialog>(engine, parent); }},
        {"Add Operation Dialog", [&] { return std::make_unique<edit::AddOperationDialog>(parent); }},
        {"View Operation Dialog",
         [&] { return std::make_unique<edit::ViewOperationDialog>(engine, operation, none, parent); }},
        {"AI Bridge Command Add Dialog",
         [&] { return std::make_unique<edit::AIBridgeAddDialog>(bridge, parent); }},
        {"AI Bridge Command View Dialog",
         [&] { return std::make_unique<edit::AIBridgeViewDialog>(engine, none, parent); }},
        {"AI Deception Deploy Hex Dialog",
         [&] { return std::make_unique<edit::AIDeployHexDialog>(engine, none, parent); }},
    };
    for (const auto& row : rows) {
        std::unique_ptr<CSmartDialog> dialog = row.make();
        std::string shown;
        // The script is queued before DoModal, which does not return until the dialog has been
        // answered. It reads the title while the dialog is up and then cancels it.
        ui.AnswerDialog([&shown](QDialog& dialogShown) {
            shown = dialogShown.windowTitle().toStdString();
            return IDCANCEL;
        });
        dialog->DoModal();
        // No caption in the table is empty, so a dialog whose script never ran leaves the text
        // empty and fails here too.
        EXPECT_EQ(shown, row.caption);
    }
}

} // namespace
