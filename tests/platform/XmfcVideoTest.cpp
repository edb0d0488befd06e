/*
 * Checks that the video dialog always gives control back: when the file cannot be played, when the
 * video ends, when the user presses something, or when the back end stays silent. No real video is
 * needed, since the tests call the dialog's own handlers for media status, length and timers, and
 * count its finished signal. A hand-moved clock replaces waiting where long times matter. The
 * curtain window is checked at the end.
 */
#include "ManualClock.h"
#include "XmfcTestSupport.h"
#include "xmfc/XCCurtain.h"
#include "xmfc/XCVideo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

using xmfctest::Closes;
using xmfctest::Settle;

class XmfcVideo : public ::testing::Test, xmfctest::WithApplication {
protected:
    QTemporaryDir dir;
    // Built from dir, so it has to stay declared after it. Nothing is ever written at this path.
    std::string missing = QDir(dir.path()).filePath("missing.avi").toStdString();
};

} // namespace

TEST_F(XmfcVideo, AMissingOrUnplayableVideoIsSkipped) {
    XCVideo missingVideo(nullptr, missing.c_str(), 0);
    missingVideo.show();
    EXPECT_TRUE(Closes(missingVideo));

    // This file exists and has the right extension but holds plain text, so the failure comes from
    // its content and not from opening the path.
    const std::string text =
        xmfctest::WriteFile(dir, "intro.avi", {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd'});
    XCVideo unplayable(nullptr, text.c_str(), 0);
    unplayable.show();
    EXPECT_TRUE(Closes(unplayable));
}

TEST_F(XmfcVideo, AVideoClosesWhenItEnds) {
    // The dialog is never shown here, so the status calls below are what drives it. BufferedMedia
    // must leave it open, and EndOfMedia must finish it exactly once.
    XCVideo video(nullptr, missing.c_str(), 0);
    int finished = 0;
    QObject::connect(&video, &QDialog::finished, [&finished] { ++finished; });
    video.OnMediaStatus(QMediaPlayer::BufferedMedia);
    Settle();
    EXPECT_EQ(finished, 0);
    video.OnMediaStatus(QMediaPlayer::EndOfMedia);
    Settle();
    EXPECT_EQ(finished, 1);
}

TEST_F(XmfcVideo, DuringTheMinimumTimeAVideoCannotBeClosed) {
    XCVideo video(nullptr, missing.c_str(), 3600); // a time no slow machine runs out
    int finished = 0;
    QObject::connect(&video, &QDialog::finished, [&finished] { ++finished; });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // With no minimum time any of these three would close the dialog, so a count of 0 is due to
    // the time alone.
    for (QEvent* event : std::initializer_list<QEvent*>{&enter, &escape, &click})
        QCoreApplication::sendEvent(&video, event);
    Settle();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(video.MinimumTimeRunning());

    // Stands in for the minimum time running out. The same click that was refused before now
    // closes the dialog.
    video.OnTimer();
    QCoreApplication::sendEvent(&video, &click);
    Settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(video.result(), QDialog::Rejected);
}

// A media back end that never reports the end of the video, nor anything else, holds the program no
// longer than the video's length and a margin on the wait clock, or a fixed time while the length is not
// known; a minimum time is always given.
TEST_F(XmfcVideo, AVideoWhoseEndIsNeverReportedClosesByItselfAfterItsLengthAndAMargin) {
    using Duration = qx::WaitClock::Duration;
    struct Row {
        const char* what;
        qint64 length; // as the back end reports it; 0: never reported
        int minimumSeconds;
        Duration closesAfter;
    };
    // The dialog closes at the latest time that applies: 30000 ms plus the margin for a known
    // length, a fixed time for an unknown one, and 120000 ms where a minimum of 120 s is longer.
    const Row rows[] = {
        {"a length reported", 30000, 0, Duration(30000) + XCVideo::EndMargin},
        {"no length reported", 0, 0, XCVideo::UnknownLength},
        {"a minimum time beyond both", 30000, 120, Duration(120000)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Made anew for each row and before the dialog, so the dialog's waiting starts on this
        // clock and the clock outlives it.
        test_support::ManualClock clock;
        XCVideo video(nullptr, missing.c_str(), row.minimumSeconds);
        int finished = 0;
        QObject::connect(&video, &QDialog::finished, [&finished] { ++finished; });
        video.OnDuration(row.length);
        // One millisecond short of the limit. OnWatch() is called by hand so that the check has
        // surely been made before finished is read.
        clock.now += row.closesAfter - Duration(1);
        video.OnWatch();
        Settle();
        EXPECT_EQ(finished, 0);
        clock.now += Duration(1);
        // The dialog's own timer looks at the clock.
        EXPECT_TRUE(platformtest::RunUntil([&finished] { return finished == 1; }));
        EXPECT_EQ(video.result(), QDialog::Rejected);
    }
}

TEST_F(XmfcVideo, AnyKeyButAModifierAloneOrAnyClickClosesAVideo) {
    struct Row {
        const char* what;
        std::function<void(XCVideo&)> press;
        bool closes;
    };
    // Returns a function that builds its event when it is called, as the table is filled before
    // any dialog exists. The code is captured by value because the parameter is gone by then.
    const auto key = [](Qt::Key code) {
        return [code](XCVideo& video) {
            QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
            QCoreApplication::sendEvent(&video, &event);
        };
    };
    const auto click = [](Qt::MouseButton button) {
        return [button](XCVideo& video) {
            QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), button, button,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&video, &event);
        };
    };
    const Row rows[] = {
        {"space", key(Qt::Key_Space), true},
        {"a letter", key(Qt::Key_A), true},
        {"F1", key(Qt::Key_F1), true},
        {"Escape", key(Qt::Key_Escape), true},
        {"Enter", key(Qt::Key_Return), true},
        {"Shift alone", key(Qt::Key_Shift), false},
        {"a left click", click(Qt::LeftButton), true},
        {"a right click", click(Qt::RightButton), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh dialog for each row, since a finished one could not show what the next input
        // does. The minimum of 0 lets an input close it at once.
        XCVideo video(nullptr, missing.c_str(), 0);
        int finished = 0;
        QObject::connect(&video, &QDialog::finished, [&finished] { ++finished; });
        row.press(video);
        Settle();
        EXPECT_EQ(finished, row.closes ? 1 : 0);
    }
}

TEST_F(XmfcVideo, TheCurtainIsBlackAndMaximised) {
    XCCurtain curtain;
    curtain.show();
    Settle();
    // The window state is a set of flags, so the one flag is tested and others may be set beside
    // it.
    EXPECT_TRUE(curtain.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(curtain.grab().toImage().pixel(0, 0), qRgb(0, 0, 0));
}
