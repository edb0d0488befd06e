// The editor's manual: Help opens the one of the title's era, a dialog's Help button opens it at the
// dialog's caption, and the built manual names a page for each of those captions.
#include "EditTestSupport.h"
#include "EditorHelpCaptions.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <set>
#ifdef QX_MANUALS
#include "PdfDests.h"
#endif

namespace {

// Records which document, and which place in it, the editor asks to open. SetUp writes an empty
// manual under the test's home and installs a hook that notes each request in opened. The
// remaining tests need no window and check the caption table, by itself and against the built
// manual.
class ManualsTest : public edittest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::filesystem::create_directories(HomePath("Manuals"));
        test_support::WriteText(HomePath("Manuals/vlredit.pdf"), "");
        qx::SetOpenDocumentHook([this](const std::string& path, const std::string& destination) {
            opened.push_back(path + "#" + destination);
            return true;
        });
    }
    void TearDown() override {
        // The hook captures this, so it must be gone before the fixture is.
        qx::SetOpenDocumentHook(nullptr);
        WindowFixture::TearDown();
    }
    // Each entry is the path, "#" and the destination; nothing follows the "#" when Help is opened
    // without a place.
    std::vector<std::string> opened;
};

TEST_F(ManualsTest, HelpAndTheDialogsHelpButtonsOpenTheEditorsManual) {
    Start();
    EXPECT_TRUE(window->Commands().TranslateKey(QKeySequence(Qt::Key_F1)));
    QDialog dialog;
    dialog.setWindowTitle("Header Dialog");
    window->OnDialogHelp(&dialog);
    EXPECT_EQ(opened, (std::vector<std::string>{home + "/Manuals/vlredit.pdf#",
                                                home + "/Manuals/vlredit.pdf#Header Dialog"}));
}

TEST(EditorHelpCaptions, CaptionsAreDistinctAndSorted) {
    std::set<std::string> seen;
    std::string previous;
    for (const char* caption : edit::helpcaptions::Captions) {
        EXPECT_TRUE(seen.insert(caption).second) << caption;
        // Strictly less, starting from an empty string, so equal neighbours fail too.
        EXPECT_LT(previous, caption);
        previous = caption;
    }
}

#ifdef QX_MANUALS
TEST(BuiltManuals, TheEditorsManualNamesAPlaceForEveryHelpCaption) {
    const auto destinations =
        pdfdests::ReadDestinations(test_support::ReadText(std::string(QX_MANUALS) + "/vlredit.pdf"));
    for (const char* caption : edit::helpcaptions::Captions)
        EXPECT_TRUE(destinations.count(caption)) << caption;
    EXPECT_TRUE(destinations.count("File Menu"));
}
#endif

} // namespace
