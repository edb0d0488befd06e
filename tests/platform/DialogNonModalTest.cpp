/*
 * Drives a CSmartDialogNonModal over a main window and checks its visibility, its remembered place
 * and the keys it hands on. The fixture shows the parent first, and each test then opens the
 * dialog through ShowWindow, since a plain show() has no effect on a hidden one. Keys are sent
 * straight to a widget of the dialog; those that the dialog forwards end up in the parent's key
 * list, while an accelerator runs its command instead.
 */
#include "CommandRouter.h"
#include "MessageBox.h"
#include "PlatformTestSupport.h"
#include "PlatformTypes.h"
#include "xmfc/SmartDialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <functional>
#include <vector>

namespace {

// A main window that records the keys that reach it.
class KeyWindow : public QMainWindow {
public:
    std::vector<int> keys;

protected:
    // The base class is not called, so the key ends here. Modifiers are dropped: a keypad 5 is
    // recorded as plain Key_5.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class NonModalTest : public platformtest::ScriptedFixture {
protected:
    void SetUp() override {
        ScriptedFixture::SetUp();
        qx::SetWorkAreas({QRect(0, 0, 1920, 1080)});
        parent.move(0, 0);
        parent.resize(900, 600);
        parent.show();
        // The object name becomes the dialog's Name() and the prefix of its profile entries, such
        // as OrgDialog_POS_X.
        dialog.setObjectName("OrgDialog");
        dialog.resize(200, 120);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        dialog.ShowWindow(SW_HIDE);
        ScriptedFixture::TearDown();
    }

    // The event carries a key code but no text, so a line edit it reaches inserts nothing.
    // sendEvent also bypasses Qt's own shortcut matching.
    void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(target, &event);
        QCoreApplication::processEvents();
    }

    // Declared before the dialog, so it is destroyed after it; a Qt parent that went first would
    // delete its child, here a member.
    KeyWindow parent;
    CSmartDialogNonModal dialog{0.75f, 0.6666667f, 3, &parent};
};

TEST_F(NonModalTest, OnlyItsOwnShowWindowMakesItVisible) {
    dialog.show();
    EXPECT_FALSE(dialog.isVisible());
    // The result tells whether the dialog was visible before the call: false here, true at the
    // SW_HIDE below.
    EXPECT_FALSE(dialog.ShowWindow(SW_SHOW));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_TRUE(dialog.ShowWindow(SW_HIDE));
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    EXPECT_FALSE(dialog.isVisible()) << "hidden through ShowWindow: nobody else may show it";
    dialog.ShowWindow(SW_SHOWNA);
    EXPECT_FALSE(dialog.isVisible()) << "only the plain show command counts";
}

// However the user puts the dialog away, it counts as hidden, and its owner's next show opens it again.
TEST_F(NonModalTest, ADialogTheUserClosedIsNoLongerShownAndOpensAgain) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"close button", [this]() { dialog.close(); }},
        {"cancelled", [this]() { dialog.reject(); }},
    };
    for (const auto& [name, putAway] : ways) {
        SCOPED_TRACE(name);
        dialog.ShowWindow(SW_SHOW);
        putAway();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.IsShown());
        dialog.ShowWindow(SW_SHOW);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.IsShown());
    }
}

TEST_F(NonModalTest, EachShowingRestoresTheRememberedPlace) {
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(dialog.Name(), "OrgDialog");
    EXPECT_EQ(dialog.geometry().topLeft(), parent.mapToGlobal(CSmartDialog::PlaceByFractions(
                                               parent.rect(), {200, 120}, 0.75f, 0.6666667f)));
    dialog.move(500, 400);
    // move() places the frame, but the profile holds the client area's corner, so that is what the
    // saved numbers are compared with.
    const QPoint client = dialog.geometry().topLeft();
    dialog.close(); // the user closes it where it now stands
    EXPECT_EQ(profile->GetInt("DialogPreferences", "OrgDialog_POS_X", 0), client.x());
    EXPECT_EQ(profile->GetInt("DialogPreferences", "OrgDialog_POS_Y", 0), client.y());
    // Moved while closed, so only the remembered place can bring it back to (500, 400).
    dialog.move(10, 10);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(dialog.pos(), QPoint(500, 400));
}

TEST_F(NonModalTest, KeysOtherThanTheKeptOnesGoToTheMainWindow) {
    auto* edit = new QLineEdit(&dialog);
    // The kept keys are given as VK codes although the events carry Qt keys. Of the five presses,
    // Left and Return stay in the dialog.
    const int kept[] = {qx::VK_RETURN, qx::VK_LEFT, qx::VK_RIGHT, qx::VK_UP, qx::VK_DOWN};
    dialog.SetKeptKeys(std::begin(kept), std::end(kept));
    dialog.ShowWindow(SW_SHOW);
    Press(edit, Qt::Key_N);
    Press(edit, Qt::Key_Left);
    Press(edit, Qt::Key_Return);
    Press(edit, Qt::Key_F1);
    Press(&dialog, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(parent.keys, (std::vector<int>{Qt::Key_N, Qt::Key_F1, Qt::Key_5}));
}

TEST_F(NonModalTest, WithoutKeptKeysNothingIsForwarded) {
    auto* edit = new QLineEdit(&dialog);
    dialog.ShowWindow(SW_SHOW);
    Press(edit, Qt::Key_N);
    EXPECT_TRUE(parent.keys.empty());
    EXPECT_EQ(edit->text(), "");
}

TEST_F(NonModalTest, AltKeysRunTheMainWindowsAccelerators) {
    qx::CommandRouter router(&parent);
    int locations = 0;
    router.Add(805, [&] { ++locations; });
    // The shared number 805 ties the key to the command. No kept keys are set here, so
    // accelerators work without them.
    router.AddAccelerator(805, QKeySequence(Qt::ALT | Qt::Key_L));
    auto* edit = new QLineEdit(&dialog);
    dialog.ShowWindow(SW_SHOW);
    Press(edit, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(locations, 1);
    EXPECT_TRUE(parent.keys.empty()) << "a translated key is not passed on as well";
}

} // namespace
