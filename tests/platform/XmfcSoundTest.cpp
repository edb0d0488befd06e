#include "MessageBox.h"
#include "XmfcTestSupport.h"
#include "xmfc/WaveReader.h"
#include "xmfc/XCSoundDS.h"

#include <gtest/gtest.h>

using xmfctest::WaveLayout;

namespace {

// One sound's stream on a device that plays on the test clock.
struct FakeStream {
    int capacity = 0;
    int bytesPerSecond = 0;
    int queued = 0;
    int written = 0;
    std::vector<char> bytes; // everything written
    bool failed = false;
    bool closed = false;
    bool prebuffer = false; // like a sound server, it starts playing only once its buffer has been full
    bool started = false;
    std::function<void()> onClose; // runs once as the stream closes, as an event loop might
};

// What the player holds; the stream itself stays with the test, to be looked at after the player let go.
class FakeHandle : public AudioStream {
public:
    explicit FakeHandle(FakeStream* stream) : stream_(stream) {}
    ~FakeHandle() override {
        stream_->closed = true;
        if (const std::function<void()> call = std::exchange(stream_->onClose, nullptr))
            call();
    }
    int BytesFree() override { return stream_->capacity - stream_->queued; }
    State Current() override {
        return stream_->failed ? State::Failed : stream_->queued > 0 ? State::Playing : State::Drained;
    }
    int Write(const char* data, int count) override {
        const int taken = std::min(count, BytesFree());
        stream_->queued += taken;
        stream_->written += taken;
        stream_->bytes.insert(stream_->bytes.end(), data, data + taken);
        return taken;
    }

private:
    FakeStream* stream_;
};

class FakeOutput : public AudioOutput {
public:
    explicit FakeOutput(std::vector<std::unique_ptr<FakeStream>>* streams) : streams_(streams) {}
    std::unique_ptr<AudioStream> Open(const WaveFormat& format, int bufferBytes) override {
        streams_->push_back(std::make_unique<FakeStream>());
        FakeStream* stream = streams_->back().get();
        stream->capacity = bufferBytes;
        stream->bytesPerSecond = static_cast<int>(format.samplesPerSec * format.blockAlign);
        return std::make_unique<FakeHandle>(stream);
    }

private:
    std::vector<std::unique_ptr<FakeStream>>* streams_;
};

class XmfcSound : public ::testing::Test {
protected:
    void SetUp() override {
        xmfctest::EnsureApplication();
        qx::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
        player = std::make_unique<XCSoundDS>(4, 1, std::make_unique<FakeOutput>(&streams));
    }
    void TearDown() override { qx::SetMessageBoxHook(nullptr); }

    // One second of the test clock, then the refill that the timer runs, then the posted notifications.
    void Second() {
        for (const auto& stream : streams) {
            stream->started = stream->started || !stream->prebuffer || stream->queued >= stream->capacity;
            if (stream->started)
                stream->queued = std::max(0, stream->queued - stream->bytesPerSecond);
        }
        player->Refill();
        Deliver();
    }

    void Deliver() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    std::unique_ptr<SoundNotify> Notify(int tag) {
        return std::make_unique<SoundNotify>(&receiver, [this, tag] { notified.push_back(tag); });
    }

    std::string Wave(const char* name, double seconds, WaveLayout layout = WaveLayout()) {
        layout.samples = static_cast<uint32_t>(seconds * xmfctest::BytesPerSecond(layout));
        return xmfctest::WriteFile(dir, name, xmfctest::WaveBytes(layout));
    }

    QTemporaryDir dir;
    QObject receiver;
    std::vector<std::unique_ptr<FakeStream>> streams;
    std::vector<int> notified;
    std::vector<std::string> boxes;
    std::unique_ptr<XCSoundDS> player;
};

} // namespace

TEST_F(XmfcSound, IdsCountSuccessfulPlaysOnly) {
    const std::string good = Wave("good.wav", 1);
    const std::string text =
        xmfctest::WriteFile(dir, "text.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
    WaveLayout avi;
    avi.form = "AVI ";
    const std::string other = Wave("other.wav", 1, avi);
    WaveLayout compressed;
    compressed.formatTag = 2;
    compressed.fmtSize = 18;
    const std::string unplayable = Wave("adpcm.wav", 1, compressed);

    EXPECT_EQ(player->Play(good.c_str(), Notify(1), false), 1);
    EXPECT_EQ(player->Play(text.c_str(), Notify(2), false), 0);
    EXPECT_EQ(player->Play(other.c_str(), Notify(3), false), 0);
    EXPECT_EQ(player->Play(unplayable.c_str(), Notify(4), false), 0);
    EXPECT_EQ(player->Play(good.c_str(), nullptr, false), 2);
    EXPECT_EQ(player->Play(good.c_str(), Notify(5), false), 3);
    Deliver();
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(player->PlayingCount(), 3);
}

TEST_F(XmfcSound, AShortSoundIsNotifiedOnceWhenItHasPlayed) {
    const int id = player->Play(Wave("short.wav", 1).c_str(), Notify(7), false);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(streams[0]->written, 4 * 8000); // all of it fits the 4-second buffer, silence after it
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(notified.empty());
        Second();
    }
    EXPECT_EQ(notified, std::vector<int>{7});
    EXPECT_TRUE(streams[0]->closed);
    Second();
    Second();
    EXPECT_EQ(notified, std::vector<int>{7});
    EXPECT_FALSE(player->Stop(id));
}

TEST_F(XmfcSound, ALongSoundStreamsThroughItsBufferAndIsNotifiedOnceAtTheEnd) {
    player->Play(Wave("long.wav", 10).c_str(), Notify(1), false);
    EXPECT_EQ(streams[0]->written, 4 * 8000);
    int seconds = 0;
    for (; seconds < 20 && notified.empty(); ++seconds)
        Second();
    EXPECT_EQ(streams[0]->written, 11 * 8000); // and one refill of silence
    EXPECT_GE(seconds, 10);
    EXPECT_LE(seconds, 12);
    for (int i = 0; i < 5; ++i)
        Second();
    EXPECT_EQ(notified, std::vector<int>{1});
}

// A server that waits for a full buffer before it plays must get one even from a short sound.
TEST_F(XmfcSound, AShortSoundIsFollowedBySilenceOnceAndStillEnds) {
    struct Case {
        uint16_t bits;
        char silence;
    };
    for (const Case c : {Case{8, '\x80'}, Case{16, 0}}) {
        streams.clear();
        notified.clear();
        WaveLayout layout;
        layout.bits = c.bits;
        const int second = static_cast<int>(xmfctest::BytesPerSecond(layout));
        layout.samples = static_cast<uint32_t>(second / 2);
        const std::vector<uint8_t> file = xmfctest::WaveBytes(layout);
        const std::string path = xmfctest::WriteFile(dir, "short.wav", file);
        ASSERT_NE(player->Play(path.c_str(), Notify(c.bits), false), 0);
        FakeStream& stream = *streams[0];
        stream.prebuffer = true;
        ASSERT_EQ(stream.bytes.size(), static_cast<size_t>(4 * second)) << c.bits;
        const std::vector<char> samples(file.end() - second / 2, file.end());
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), stream.bytes.begin())) << c.bits;
        EXPECT_EQ(std::count(stream.bytes.begin() + second / 2, stream.bytes.end(), c.silence),
                  7 * second / 2)
            << c.bits;
        for (int i = 0; i < 8; ++i)
            Second();
        EXPECT_EQ(stream.written, 4 * second) << c.bits; // the silence was written once only
        EXPECT_TRUE(stream.closed) << c.bits;
        EXPECT_EQ(notified, std::vector<int>{c.bits}) << c.bits;
    }
}

TEST_F(XmfcSound, NotifiedAtDataEndItIsNotNotifiedAgainAtTheEnd) {
    player->Play(Wave("long.wav", 10).c_str(), Notify(1), true);
    int seconds = 0;
    for (; seconds < 20 && notified.empty(); ++seconds)
        Second();
    EXPECT_LT(seconds, 10); // the last samples were read while 4 seconds of them were still to play
    EXPECT_FALSE(streams[0]->closed);
    for (int i = 0; i < 10; ++i)
        Second();
    EXPECT_TRUE(streams[0]->closed);
    EXPECT_EQ(notified, std::vector<int>{1});
}

TEST_F(XmfcSound, StopEndsASoundWithoutNotification) {
    const int first = player->Play(Wave("a.wav", 10).c_str(), Notify(1), false);
    const int second = player->Play(Wave("b.wav", 10).c_str(), Notify(2), false);
    EXPECT_TRUE(player->Stop(first));
    EXPECT_TRUE(streams[0]->closed);
    EXPECT_FALSE(streams[1]->closed);
    EXPECT_FALSE(player->Stop(first));
    Deliver();
    EXPECT_TRUE(notified.empty());
    player.reset(); // the player's end stops the rest, without notification either
    EXPECT_TRUE(streams[1]->closed);
    Deliver();
    EXPECT_TRUE(notified.empty());
    EXPECT_NE(second, 0);
}

// Closing a stream may run the event loop, in which the player may be called again.
TEST_F(XmfcSound, ClosingAStreamMayCallThePlayerBack) {
    const std::string path = Wave("a.wav", 10);
    XCSoundDS* const raw = player.get();
    const int first = player->Play(path.c_str(), Notify(1), false);
    const int second = player->Play(path.c_str(), Notify(2), false);
    const int third = player->Play(path.c_str(), Notify(3), false);
    int added = 0;
    streams[0]->onClose = [&] {
        EXPECT_TRUE(raw->Stop(second));
        added = raw->Play(path.c_str(), Notify(4), false);
    };
    EXPECT_TRUE(player->Stop(first));
    EXPECT_TRUE(streams[1]->closed);
    EXPECT_NE(added, 0);
    EXPECT_EQ(player->PlayingCount(), 2);

    // A sound that ends in the refill: its closing stops one, starts one and refills again.
    streams[2]->failed = true;
    streams[2]->onClose = [&] {
        EXPECT_TRUE(raw->Stop(added));
        raw->Refill();
        EXPECT_NE(raw->Play(path.c_str(), Notify(5), false), 0);
    };
    Second();
    EXPECT_EQ(notified, std::vector<int>{3});
    EXPECT_EQ(player->PlayingCount(), 1);
    EXPECT_FALSE(player->Stop(third));

    // At the player's end every stream is closed, those started meanwhile too.
    streams[4]->onClose = [&] { raw->Play(path.c_str(), Notify(6), false); };
    player.reset();
    for (const auto& stream : streams)
        EXPECT_TRUE(stream->closed);
    Deliver();
    EXPECT_EQ(notified, std::vector<int>{3});
}

TEST_F(XmfcSound, AFailingDeviceEndsTheSoundWithItsNotification) {
    player->Play(Wave("long.wav", 10).c_str(), Notify(3), false);
    streams[0]->failed = true;
    Second();
    EXPECT_EQ(notified, std::vector<int>{3});
    EXPECT_EQ(player->PlayingCount(), 0);
}

TEST_F(XmfcSound, SamplesMissingFromTheFileEndTheSoundWithAMessage) {
    WaveLayout layout;
    layout.dataSizeClaim = 80000; // ten seconds claimed, one written
    const std::string cut = Wave("cut.wav", 1, layout);
    EXPECT_EQ(player->Play(cut.c_str(), Notify(1), false), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error reading from wave file"});
    EXPECT_TRUE(streams[0]->closed);
    Deliver();
    EXPECT_TRUE(notified.empty());

    // Six seconds of ten: the first buffer fills, and a later refill finds the file too short.
    layout.dataSizeClaim = 80000;
    const int id = player->Play(Wave("later.wav", 6, layout).c_str(), Notify(2), false);
    ASSERT_NE(id, 0);
    for (int i = 0; i < 5; ++i)
        Second();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(notified, std::vector<int>{2});
    EXPECT_FALSE(player->Stop(id));
}

TEST_F(XmfcSound, WithoutAnAudioDeviceNothingPlays) {
    EXPECT_EQ(player->Play(nullptr, Notify(1), false), 0);
    XCSoundDS silent(4, 1, nullptr);
    EXPECT_EQ(silent.Play(Wave("good.wav", 1).c_str(), Notify(1), true), 0);
    EXPECT_FALSE(silent.Stop(1));
    Deliver();
    EXPECT_TRUE(notified.empty());
}

TEST_F(XmfcSound, ThePlayerOnTheSystemsDeviceRefusesWhatItCannotRead) {
    XCSoundDS system(4, 1); // CI has no audio device: the player is silent there
    EXPECT_EQ(system.Play(QDir(dir.path()).filePath("missing.wav").toStdString().c_str(), Notify(1), false),
              0);
    Deliver();
    EXPECT_TRUE(notified.empty());
}

TEST_F(XmfcSound, ANotificationToAReceiverThatIsGoneIsDropped) {
    auto gone = std::make_unique<QObject>();
    player->Play(Wave("short.wav", 1).c_str(),
                 std::make_unique<SoundNotify>(gone.get(), [this] { notified.push_back(9); }), false);
    player->Refill();
    gone.reset();
    Deliver();
    Second();
    EXPECT_TRUE(notified.empty());
}
