#include "xmfc/XCSoundDS.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "MessageBox.h"
#include "xmfc/WaveReader.h"

#include <QTimerEvent>
#include <algorithm>

namespace {

// The formats the player sends to a device: PCM of 8 or 16 bits, mono or stereo, at a sane rate.
bool Playable(const WaveFormat& format) {
    return format.formatTag == 1 && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           (format.channels == 1 || format.channels == 2) && format.samplesPerSec >= 1000 &&
           format.samplesPerSec <= 192000 && format.blockAlign == format.channels * format.bitsPerSample / 8;
}

} // namespace

struct XCSoundDS::PlayingSound {
    std::unique_ptr<AudioStream> stream;
    std::unique_ptr<WaveReader> reader;
    std::vector<char> pending; // read but not yet taken by the stream
    int playId = 0;
    std::unique_ptr<SoundNotify> notify;
    bool notifyAtDataEnd = false;
    bool exhausted = false; // a read found no more samples
    bool padded = false;    // the silence after the last samples has been written
};

SoundNotify::SoundNotify(QObject* receiver, std::function<void()> call)
    : receiver_(receiver), call_(std::move(call)) {
    TRACE_OP(1, "SoundNotify::SoundNotify");
}

void SoundNotify::Post() const {
    TRACE_OP(1, "SoundNotify::Post");
    if (receiver_)
        QMetaObject::invokeMethod(receiver_.data(), call_, Qt::QueuedConnection);
}

XCSoundDS::XCSoundDS(unsigned bufferSeconds, int refillSeconds)
    : XCSoundDS(bufferSeconds, refillSeconds, DefaultAudioOutput()) {
    TRACE_OP(1, "XCSoundDS::XCSoundDS");
}

XCSoundDS::XCSoundDS(unsigned bufferSeconds, int refillSeconds, std::unique_ptr<AudioOutput> output)
    : output_(std::move(output)), bufferSeconds_(std::clamp(bufferSeconds, 1u, 60u)),
      refillSeconds_(std::max(refillSeconds, 1)) {
    TRACE_OP(1, "XCSoundDS::XCSoundDS");
    if (!output_)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "XCSoundDS::XCSoundDS", "%s",
               "No audio output device: sounds are off");
    else
        refillTimer_.start(refillSeconds_ * 1000, this);
}

// Closing a stream may run the event loop, in which Play and Stop may be called: the list is emptied
// before any sound is destroyed.
XCSoundDS::~XCSoundDS() {
    TRACE_OP(1, "XCSoundDS::~XCSoundDS");
    refillTimer_.stop();
    while (!sounds_.empty()) {
        std::vector<std::unique_ptr<PlayingSound>> closing;
        closing.swap(sounds_);
    }
}

// Writes what the stream has room for; the buffer is topped up long before it runs dry. When the samples
// first run short, the free room is filled with silence once: a sound server may wait for a full buffer
// before it starts playing, and the stream must still drain afterwards. A read error is left to the
// caller to report, once no list is being walked. Like the rest of the refill, which runs every period
// for the life of the program, it writes no log line.
bool XCSoundDS::FillBuffer(PlayingSound& sound) {
    int room = sound.stream->BytesFree();
    if (!sound.pending.empty()) {
        const int taken = sound.stream->Write(sound.pending.data(), static_cast<int>(sound.pending.size()));
        sound.pending.erase(sound.pending.begin(), sound.pending.begin() + taken);
        room -= taken;
    }
    const int block = sound.reader->Format().blockAlign;
    room -= room % block;
    if (room <= 0 || sound.exhausted || !sound.pending.empty())
        return true;

    std::vector<char> samples(static_cast<size_t>(room));
    uint32_t read = 0;
    if (sound.reader->Read(static_cast<uint32_t>(room), reinterpret_cast<uint8_t*>(samples.data()), &read) !=
        0)
        return false;
    if (read == 0) {
        sound.exhausted = true;
        if (sound.notifyAtDataEnd && sound.notify) {
            sound.notify->Post();
            sound.notify.reset();
        }
    }
    uint32_t count = read;
    if (read < static_cast<uint32_t>(room) && !sound.padded) {
        sound.padded = true;
        const char silence = sound.reader->Format().bitsPerSample == 8 ? '\x80' : 0;
        std::fill(samples.begin() + read, samples.end(), silence);
        count = static_cast<uint32_t>(room);
    }
    if (count == 0)
        return true;
    const int taken = sound.stream->Write(samples.data(), static_cast<int>(count));
    sound.pending.assign(samples.begin() + taken, samples.begin() + count);
    return true;
}

int XCSoundDS::Play(const char* path, std::unique_ptr<SoundNotify> notify, bool notifyAtDataEnd) {
    TRACE_OP(1, "XCSoundDS::Play");
    if (!output_)
        return 0;
    auto reader = std::make_unique<WaveReader>();
    if (!path || reader->Open(path) != 0 || !Playable(reader->Format()))
        return 0;
    const WaveFormat& format = reader->Format();
    const int bufferBytes = static_cast<int>(bufferSeconds_ * format.samplesPerSec * format.blockAlign);
    auto sound = std::make_unique<PlayingSound>();
    sound->stream = output_->Open(format, bufferBytes);
    if (!sound->stream)
        return 0;
    sound->reader = std::move(reader);
    sound->playId = nextPlayId_;
    sound->notify = std::move(notify);
    sound->notifyAtDataEnd = notifyAtDataEnd;
    if (!FillBuffer(*sound)) {
        ReportReadError();
        return 0;
    }
    sounds_.push_back(std::move(sound));
    return nextPlayId_++;
}

// Runs every refill period, so it writes no log line. Closing a stream and the message box of a failed
// read both may run the event loop, in which Play, Stop and the refill itself may be called: finished
// sounds are taken out of the list during the walk and closed after it, then notified, then the error is
// shown, and a refill that the event loop starts meanwhile does nothing.
void XCSoundDS::Refill() {
    if (refilling_)
        return;
    refilling_ = true;
    bool readFailed = false;
    std::vector<std::unique_ptr<PlayingSound>> finished;
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        PlayingSound& sound = **it;
        const AudioStream::State state = sound.stream->Current();
        bool over = state == AudioStream::State::Failed;
        if (!over && !FillBuffer(sound)) {
            over = true;
            readFailed = true;
        }
        if (!over && !(sound.exhausted && sound.pending.empty() && state == AudioStream::State::Drained)) {
            ++it;
            continue;
        }
        finished.push_back(std::move(*it));
        it = sounds_.erase(it);
    }
    std::vector<std::unique_ptr<SoundNotify>> notifies;
    for (auto& sound : finished)
        notifies.push_back(std::move(sound->notify));
    finished.clear();
    for (const auto& notify : notifies)
        if (notify)
            notify->Post();
    if (readFailed)
        ReportReadError();
    refilling_ = false;
}

void XCSoundDS::ReportReadError() {
    TRACE_OP(1, "XCSoundDS::ReportReadError");
    MessageBoxX("Error reading from wave file", "", MB_OK);
}

bool XCSoundDS::Stop(int playId) {
    TRACE_OP(1, "XCSoundDS::Stop");
    const auto found = std::find_if(sounds_.begin(), sounds_.end(),
                                    [playId](const auto& sound) { return sound->playId == playId; });
    if (found == sounds_.end())
        return false;
    // Closing the stream may run the event loop: the sound leaves the list before it is destroyed.
    const std::unique_ptr<PlayingSound> stopped = std::move(*found);
    sounds_.erase(found);
    return true;
}

// Runs every refill period, so it writes no log line.
void XCSoundDS::timerEvent(QTimerEvent* event) {
    if (event->timerId() == refillTimer_.timerId())
        Refill();
    else
        QObject::timerEvent(event);
}
