/*
 * Checks how a resizing dialog moves and stretches its registered controls, and how its size
 * passes from one dialog to the next through the profile. Each dialog lives in its own scope or
 * until the test ends, so its destruction comes before the profile is read.
 */
#include "ResizingDialog.h"

#include "EditTestSupport.h"
#include "Profile.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using edit::CResizingDialog;

namespace {

class ResizingDialogTest : public edittest::HomeFixture {
protected:
    // A dialog of 200 x 100 with a button in its bottom-right corner and an edit area that grows.
    static std::unique_ptr<CResizingDialog> Make() {
        auto dialog = std::make_unique<CResizingDialog>(0x1a, nullptr);
        auto* area = new QWidget(dialog.get());
        area->setObjectName("101");
        area->setGeometry(0, 0, 200, 70);
        auto* button = new QPushButton("OK", dialog.get());
        button->setObjectName("1");
        button->setGeometry(120, 75, 80, 25);
        dialog->AddItem(101, CResizingDialog::GrowWidth | CResizingDialog::MoveRight |
                                 CResizingDialog::GrowHeight);
        dialog->AddItem(1, CResizingDialog::MoveRight | CResizingDialog::MoveDown);
        dialog->resize(200, 100);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
};

TEST_F(ResizingDialogTest, ControlsFollowTheEdgesAndTheSizeIsRememberedOnlyWhenChanged) {
    {
        auto dialog = Make();
        EXPECT_EQ("1a", dialog->ProfileSection());
        EXPECT_EQ(QSize(200, 100), dialog->MinimumTrackSize());
        EXPECT_EQ(QSize(200, 100), dialog->minimumSize());
    }
    // A dialog that closes at its starting size leaves no entry behind.
    EXPECT_FALSE(qx::Profile().Has("1a", "CX"));
    {
        auto dialog = Make();
        // This adds 60 to the width and 40 to the height: the area grows from 200 x 70 to 260 x
        // 110, while the button keeps its size and moves from (120, 75) to (180, 115).
        dialog->resize(260, 140);
        QApplication::processEvents();
        EXPECT_EQ(QRect(0, 0, 260, 110), dialog->findChild<QWidget*>("101")->geometry());
        EXPECT_EQ(QRect(180, 115, 80, 25), dialog->findChild<QWidget*>("1")->geometry());
    }
    ASSERT_TRUE(qx::Profile().Has("1a", "CX"));
    const int cx = qx::Profile().GetInt("1a", "CX", 0);
    // The stored width is that of the frame, which can exceed the 260 of the client area.
    EXPECT_GE(cx, 260);
    auto dialog = Make();
    EXPECT_EQ(cx, dialog->frameGeometry().width());
}

} // namespace
