// The audio output over Qt Multimedia: one QAudioSink in push mode per sound.
#include "Logging.h"
#include "xmfc/AudioOutput.h"
#include "xmfc/WaveReader.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace {

class QtAudioStream : public AudioStream {
public:
    QtAudioStream(const QAudioDevice& device, const QAudioFormat& format, int bufferBytes)
        : sink_(device, format) {
        sink_.setBufferSize(bufferBytes);
        // The buffer size only takes effect if it is set before start(). In push mode start()
        // returns the device that takes the samples, or null when the sink could not start, so the
        // other methods test samples_ first.
        samples_ = sink_.start();
    }
    ~QtAudioStream() override { sink_.stop(); }

    int BytesFree() override { return samples_ ? static_cast<int>(sink_.bytesFree()) : 0; }

    // Only errors that end playback count as Failed. An underrun falls through to the state check,
    // where the idle sink reads as Drained, as does a stream that has been given no data yet.
    State Current() override {
        switch (sink_.error()) {
        case QAudio::OpenError:
        case QAudio::IOError:
        case QAudio::FatalError:
            return State::Failed;
        default:
            break;
        }
        if (!samples_)
            return State::Failed;
        return sink_.state() == QAudio::ActiveState ? State::Playing : State::Drained;
    }

    // Returns the bytes taken, which may be fewer than count, so the caller keeps the rest for a
    // later call. The device's -1 on error becomes 0.
    int Write(const char* data, int count) override {
        return samples_ ? static_cast<int>(std::max<qint64>(samples_->write(data, count), 0)) : 0;
    }

private:
    QAudioSink sink_;
    QIODevice* samples_ = nullptr; // owned by the sink
};

class QtAudioOutput : public AudioOutput {
public:
    explicit QtAudioOutput(const QAudioDevice& device) : device_(device) {}

    std::unique_ptr<AudioStream> Open(const WaveFormat& format, int bufferBytes) override {
        TRACE_OP(1, "QtAudioOutput::Open");
        QAudioFormat wanted;
        wanted.setChannelCount(format.channels);
        wanted.setSampleRate(static_cast<int>(format.samplesPerSec));
        // Any depth other than 8 bits is opened as signed 16-bit samples.
        wanted.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!device_.isFormatSupported(wanted))
            return nullptr;
        auto stream = std::make_unique<QtAudioStream>(device_, wanted, bufferBytes);
        // A sink that failed to start is destroyed here, and the caller gets null just as for an
        // unsupported format.
        return stream->Current() == AudioStream::State::Failed ? nullptr : std::move(stream);
    }

private:
    QAudioDevice device_;
};

} // namespace

std::unique_ptr<AudioOutput> DefaultAudioOutput() {
    TRACE_OP(1, "DefaultAudioOutput");
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    return std::make_unique<QtAudioOutput>(device);
}
