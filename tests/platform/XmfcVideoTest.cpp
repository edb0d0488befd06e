#include "XmfcTestSupport.h"
#include "xmfc/XCCurtain.h"
#include "xmfc/XCVideo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using xmfctest::Closes;
using xmfctest::Settle;

class XmfcVideo : public ::testing::Test, xmfctest::WithApplication {
protected:
    QTemporaryDir dir;
    std::string missing = QDir(dir.path()).filePath("missing.avi").toStdString();
};

} // namespace

TEST_F(XmfcVideo, AMissingOrUnplayableVideoIsSkipped) {
    XCVideo missingVideo(nullptr, missing.c_str(), 0);
    missingVideo.show();
    EXPECT_TRUE(Closes(missingVideo));

    const std::string text =
        xmfctest::WriteFile(dir, "intro.avi", {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd'});
    XCVideo unplayable(nullptr, text.c_str(), 0);
    unplayable.show();
    EXPECT_TRUE(Closes(unplayable));
}

TEST_F(XmfcVideo, AVideoClosesWhenItEnds) {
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
    for (QEvent* event : std::initializer_list<QEvent*>{&enter, &escape, &click})
        QCoreApplication::sendEvent(&video, event);
    Settle();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(video.MinimumTimeRunning());

    video.OnTimer();
    QCoreApplication::sendEvent(&video, &click);
    Settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(video.result(), QDialog::Rejected);
}

TEST_F(XmfcVideo, TheCurtainIsBlackAndMaximised) {
    XCCurtain curtain;
    curtain.show();
    Settle();
    EXPECT_TRUE(curtain.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(curtain.grab().toImage().pixel(0, 0), qRgb(0, 0, 0));
}
