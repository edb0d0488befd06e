/*
 * Drives the splash dialog with a fake sound device, so that a test decides when a sound has ended
 * and needs no audio hardware. The fixture writes a red 4 x 2 bitmap and a short wave into a
 * temporary folder and gives each dialog its paths and its player. Tests show the dialog, let the
 * event loop run and then look at it. The dialog's result tells how it closed: Rejected after its
 * sound, its time or a missing picture, Accepted after a key.
 */
#include "XmfcTestSupport.h"
#include "xmfc/Gdi.h"
#include "xmfc/WaveReader.h"
#include "xmfc/XCSoundDS.h"
#include "xmfc/XCSplashDS.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using xmfctest::Closes;
using xmfctest::Settle;

// A device that takes every sample at once and has played them when the test says so.
class InstantOutput : public AudioOutput {
public:
    struct Stream : AudioStream {
        // A stream counts itself in here and out again in its destructor, through a plain pointer,
        // so the device must outlive its streams.
        explicit Stream(InstantOutput* o) : output(o) { ++output->open; }
        ~Stream() override { --output->open; }
        // The room never shrinks: 1 << 20 is 1048576 bytes, far more than the 100 sample bytes of
        // the default wave.
        int BytesFree() override { return 1 << 20; }
        // The flag belongs to the device, so setting it once drains all of its streams together.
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
        // The pointer is taken before the move, which leaves the local unique_ptr empty. The
        // player owns the device from then on, so output is good for as long as that player lives.
        output = device.get();
        player = std::make_unique<XCSoundDS>(4, 1, std::move(device));
        xmfctest::BmpLayout layout;
        layout.width = 4;
        layout.height = 2;
        // The layout gives no rows, so BmpBytes writes zeros and each of the 4 x 2 pixels is index
        // 0, the red entry.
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
    // The sound file is a good one, so nothing but the missing picture can account for the
    // silence.
    XCSplashDS splash(nullptr, sound.c_str(), missing.c_str(), player.get(), 2000);
    splash.show();
    EXPECT_TRUE(Closes(splash));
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
    // The flag alone tells the player nothing. Refill() makes it look at the stream's state, and
    // the dialog then closes while the event loop runs.
    player->Refill();
    EXPECT_TRUE(Closes(splash));
    EXPECT_EQ(splash.result(), QDialog::Rejected);
}

TEST_F(XmfcSplash, WithoutASoundItClosesAfterItsTime) {
    // A whole day, 86400000 ms, still fits in an int and cannot run out during the test; the 30 ms
    // splash below shows the closing itself.
    XCSplashDS waiting(nullptr, nullptr, picture.c_str(), player.get(), 24 * 3600 * 1000);
    waiting.show();
    Settle();
    EXPECT_TRUE(waiting.TimerRunning());
    EXPECT_TRUE(waiting.isVisible());
    waiting.reject();
    EXPECT_FALSE(waiting.TimerRunning());

    XCSplashDS splash(nullptr, nullptr, picture.c_str(), player.get(), 30);
    splash.show();
    EXPECT_TRUE(Closes(splash));
    EXPECT_EQ(splash.result(), QDialog::Rejected);
}

// Ways a sound fails to play: the splash must close on its time as if it had no sound, not wait for a
// click that a person has no reason to give.
enum class Failure { MissingFile, NoDevice, DeviceRefuses };

// A device that refuses every stream, as one without a sound server does.
class RefusingOutput : public AudioOutput {
public:
    std::unique_ptr<AudioStream> Open(const WaveFormat&, int) override { return nullptr; }
};

class XmfcSplashSilent : public XmfcSplash, public ::testing::WithParamInterface<Failure> {};

TEST_P(XmfcSplashSilent, ASoundThatCannotPlayClosesItAfterItsTime) {
    std::string wave = sound;
    // Each case breaks a different link: the file, the device, or the stream the device should
    // open. In the last two the fixture's player is replaced and its device goes with it, so
    // output must not be used in this test.
    if (GetParam() == Failure::MissingFile)
        wave = missing;
    else if (GetParam() == Failure::NoDevice)
        player = std::make_unique<XCSoundDS>(4, 1, nullptr);
    else
        player = std::make_unique<XCSoundDS>(4, 1, std::make_unique<RefusingOutput>());
    XCSplashDS splash(nullptr, wave.c_str(), picture.c_str(), player.get(), 30);
    splash.show();
    EXPECT_TRUE(Closes(splash));
    EXPECT_EQ(splash.PlayId(), 0);
    EXPECT_EQ(splash.result(), QDialog::Rejected); // the time closed it, not a click
}

// The test framework needs names that are unique and made of letters and digits. A new Failure
// value needs its own case here, since the default would give it the name DeviceRefuses a second
// time.
std::string FailureName(const ::testing::TestParamInfo<Failure>& failure) {
    switch (failure.param) {
    case Failure::MissingFile:
        return "MissingFile";
    case Failure::NoDevice:
        return "NoDevice";
    default:
        return "DeviceRefuses";
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, XmfcSplashSilent,
                         ::testing::Values(Failure::MissingFile, Failure::NoDevice, Failure::DeviceRefuses),
                         FailureName);

TEST_F(XmfcSplash, AKeyEndsItAndStopsItsSound) {
    XCSplashDS splash(nullptr, sound.c_str(), picture.c_str(), player.get(), 0);
    splash.show();
    Settle();
    // One open stream before the key is what gives the count of 0 after it a meaning.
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
    // Destroying the dialog here, with the player already gone, checks that its destructor leaves
    // the player alone too.
    splash.reset();
}

TEST_F(XmfcSplash, ThePictureIsCentredUnscaledOnBlack) {
    XCSplashDS splash(nullptr, nullptr, picture.c_str(), player.get(), 0);
    splash.show();
    Settle();
    const QImage shown = splash.grab().toImage();
    // Half of the 4 x 2 picture is 2 and 1, so this is its top left pixel: on an 800 x 600 grab
    // (398, 299). Adding (3, 1) reaches its last pixel; one step left, or four right, is just
    // outside.
    const QPoint corner(shown.width() / 2 - 2, shown.height() / 2 - 1);
    EXPECT_EQ(shown.pixel(corner), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(corner + QPoint(3, 1)), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(corner - QPoint(1, 0)), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(corner + QPoint(4, 0)), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    splash.reject();
}
