#pragma once
// Plays wave files, several at once, streaming each through a buffer of a few seconds that a timer of
// the user-interface thread tops up. When a sound ends, its notification (if any) is posted to its
// receiver once. Without an audio device the player stays silent: Play answers 0.
#include "xmfc/AudioOutput.h"

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class WaveReader;

// Tells its receiver that a sound is over: posting queues the call, which runs on the receiver's thread
// unless the receiver has been destroyed by then.
class SoundNotify {
public:
    SoundNotify(QObject* receiver, std::function<void()> call);
    void Post() const;

private:
    QPointer<QObject> receiver_;
    std::function<void()> call_;
};

class XCSoundDS : public QObject {
    Q_OBJECT

public:
    // Plays on the system's default audio device.
    XCSoundDS(unsigned bufferSeconds, int refillSeconds);
    // Plays on output; a null output keeps the player silent.
    XCSoundDS(unsigned bufferSeconds, int refillSeconds, std::unique_ptr<AudioOutput> output);
    ~XCSoundDS() override;

    // Starts a sound and answers its play id, or 0 when nothing plays. The player owns the notification
    // in every case: it is dropped unposted when the sound cannot start or is stopped. With
    // notifyAtDataEnd it is posted when the last samples have been read, else when the sound has ended.
    int Play(const char* path, std::unique_ptr<SoundNotify> notify, bool notifyAtDataEnd);
    int PlayingCount() const { return static_cast<int>(sounds_.size()); }
    // Tops up every sound's buffer and ends the sounds that have finished; the timer runs it.
    void Refill();
    // Stops a playing sound without notification; false when no sound has that id.
    bool Stop(int playId);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct PlayingSound;

    bool FillBuffer(PlayingSound& sound);
    void ReportReadError();

    std::unique_ptr<AudioOutput> output_;
    std::vector<std::unique_ptr<PlayingSound>> sounds_; // oldest first
    unsigned bufferSeconds_;
    int refillSeconds_;
    int nextPlayId_ = 1;
    bool refilling_ = false;
    QBasicTimer refillTimer_;
};
