#pragma once
// Where the sound player sends its samples: the system's audio device through Qt Multimedia, or a
// stand-in (tests have no audio device).
#include <memory>

struct WaveFormat;

// One sound's samples on their way to the device. Closing it (destroying it) stops the sound.
class AudioStream {
public:
    enum class State {
        Playing, // some written samples have not been played yet
        Drained, // everything written has been played
        Failed,  // the device stopped taking samples
    };

    virtual ~AudioStream() = default;
    // Bytes the stream takes now without waiting.
    virtual int BytesFree() = 0;
    virtual State Current() = 0;
    // Takes up to count bytes and answers how many it took.
    virtual int Write(const char* data, int count) = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A stream of PCM samples in the format, with room for bufferBytes; null when the device cannot play it.
    virtual std::unique_ptr<AudioStream> Open(const WaveFormat& format, int bufferBytes) = 0;
};

// The system's default audio device; null when the system has none.
std::unique_ptr<AudioOutput> DefaultAudioOutput();
