#pragma once
// Plays one video file centred on the screen at the video's own size, and closes when the video ends
// or cannot play, or at a click or a key. A missing or unplayable video is skipped: the dialog closes
// at once. During a minimum time, clicks and keys do not close it. Whatever the media back end reports
// or fails to report, the dialog closes by itself once the video's length and a margin have passed on
// the wait clock, or a fixed time while the length is not known.
#include "WaitClock.h"

#include <QBasicTimer>
#include <QDialog>
#include <QMediaPlayer>
#include <string>

class QVideoWidget;

class XCVideo : public QDialog {
    Q_OBJECT

public:
    // The time a video is given beyond its length, and the time it is given while its length is unknown.
    static constexpr qx::WaitClock::Duration EndMargin{10000};
    static constexpr qx::WaitClock::Duration UnknownLength{60000};
    // How often the dialog looks at the wait clock.
    static constexpr int WatchMilliseconds = 250;

    XCVideo(QWidget* parent, const char* path, int minimumSeconds);
    ~XCVideo() override;

    void done(int result) override;
    bool MinimumTimeRunning() const { return minimumSeconds_ != 0; }
    // What the player reports about the video.
    void OnDuration(qint64 milliseconds);
    void OnMediaStatus(QMediaPlayer::MediaStatus status);
    void OnPlayerError();
    // The minimum time is over.
    void OnTimer();
    // Closes the dialog once its time is up on the wait clock.
    void OnWatch();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CentreVideo();
    void Close();
    void OnDestroy();
    bool OnInitDialog();
    void OnLButtonDown();
    void OnOK();

    std::string path_;
    QMediaPlayer* player_ = nullptr; // children of the dialog
    QVideoWidget* video_ = nullptr;
    int minimumSeconds_;
    bool initialised_ = false;
    QBasicTimer minimumTimer_;
    qx::WaitClock::Duration began_;
    qx::WaitClock::Duration deadline_;
    QBasicTimer watchTimer_;
};
