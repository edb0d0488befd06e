#include "XmfcTestSupport.h"
#include "xmfc/Gdi.h"
#include "xmfc/WaveReader.h"
#include "xmfc/XCSoundDS.h"
#include "xmfc/XCSplashDS.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using xmfctest::ClosesWithin;
using xmfctest::Settle;

// A device that takes every sample at once and has played them when the test says so.
class InstantOutput : public AudioOutput {
public:
    struct Stream : AudioStream {
        explicit Stream(InstantOutput* o) : output(o) { ++output->open; }
        ~Stream() override { --output->open; }
        int BytesFree() override { return 1 << 20; }
        State Current() override { return output->played ? State::Drained : State::Playing; }
        int Write(const char*, int count) override { return count; }
        InstantOutput* output;
    };
    std::unique_ptr<AudioStream> Open(const WaveFormat&, int) override {
        return std::make_unique<Stream>(this);
    }
    int open = 0;
    bool played = false;
};

class XmfcSplash : public ::testing::Test, xmfctest::WithApplication {
protected:
    XmfcSplash() {
        auto device = std::make_unique<InstantOutput>();
        output = device.get();
        player = std::make_unique<XCSoundDS>(4, 1, std::move(device));
        xmfctest::BmpLayout layout;
        layout.width = 4;
        layout.height = 2;
        layout.table = {0xFF0000};
        picture = xmfctest::WriteFile(dir, "cover.bmp", xmfctest::BmpBytes(layout));
        sound = xmfctest::WriteFile(dir, "cover.wav", xmfctest::WaveBytes(xmfctest::WaveLayout()));
        missing = QDir(dir.path()).filePath("missing").toStdString();
    }

    QTemporaryDir dir;
    InstantOutput* output = nullptr;
    std::unique_ptr<XCSoundDS> player;
    std::string picture;
    std::string sound;
    std::string missing;
};

} // namespace

TEST_F(XmfcSplash, AMissingPictureClosesAtOnceWithoutSound) {
    XCSplashDS splash(nullptr, sound.c_str(), missing.c_str(), player.get(), 2000);
    splash.show();
    EXPECT_TRUE(ClosesWithin(splash, 2000));
    EXPECT_EQ(splash.result(), QDialog::Rejected);
    EXPECT_EQ(player->PlayingCount(), 0);
}

TEST_F(XmfcSplash, ItClosesWhenItsSoundHasEnded) {
    XCSplashDS splash(sound.c_str(), picture.c_str(), player.get(), 2000);
    splash.show();
    Settle();
    ASSERT_NE(splash.PlayId(), 0);
    EXPECT_FALSE(splash.TimerRunning()); // with a sound, the time does not apply
    EXPECT_TRUE(splash.isVisible());
    output->played = true;
    player->Refill();
    EXPECT_TRUE(ClosesWithin(splash, 2000));
    EXPECT_EQ(splash.result(), QDialog::Rejected);
}

TEST_F(XmfcSplash, WithoutASoundItClosesAfterItsTime) {
    // Its timer may already have run out by the time the events settle on a busy machine, so only the
    // outcome is checked: closed by the timer (rejected), not by a key or click (accepted).
    XCSplashDS splash(nullptr, nullptr, picture.c_str(), player.get(), 30);
    splash.show();
    EXPECT_TRUE(ClosesWithin(splash, 3000));
    EXPECT_FALSE(splash.TimerRunning());
    EXPECT_EQ(splash.result(), QDialog::Rejected);
}

TEST_F(XmfcSplash, ASoundThatCannotPlayLeavesItToAKeyOrClick) {
    XCSplashDS splash(nullptr, missing.c_str(), picture.c_str(), player.get(), 30);
    splash.show();
    Settle();
    EXPECT_EQ(splash.PlayId(), 0);
    EXPECT_FALSE(splash.TimerRunning());
    EXPECT_TRUE(splash.isVisible());
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&splash, &click);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

TEST_F(XmfcSplash, AKeyEndsItAndStopsItsSound) {
    XCSplashDS splash(nullptr, sound.c_str(), picture.c_str(), player.get(), 0);
    splash.show();
    Settle();
    ASSERT_EQ(output->open, 1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&splash, &key);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_EQ(output->open, 0);
    EXPECT_EQ(player->PlayingCount(), 0);
}

TEST_F(XmfcSplash, ASplashThatOutlivesThePlayerLeavesItAlone) {
    auto splash = std::make_unique<XCSplashDS>(nullptr, sound.c_str(), picture.c_str(), player.get(), 0);
    splash->show();
    Settle();
    ASSERT_NE(splash->PlayId(), 0);
    player.reset(); // the device goes with the player
    output = nullptr;
    splash->reject(); // stopping its sound must not reach the player that is gone
    EXPECT_EQ(splash->PlayId(), 0);
    splash.reset();
}

TEST_F(XmfcSplash, ThePictureIsCentredUnscaledOnBlack) {
    XCSplashDS splash(nullptr, nullptr, picture.c_str(), player.get(), 0);
    splash.show();
    Settle();
    const QImage shown = splash.grab().toImage();
    const QPoint corner(shown.width() / 2 - 2, shown.height() / 2 - 1);
    EXPECT_EQ(shown.pixel(corner), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(corner + QPoint(3, 1)), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(corner - QPoint(1, 0)), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(corner + QPoint(4, 0)), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    splash.reject();
}
