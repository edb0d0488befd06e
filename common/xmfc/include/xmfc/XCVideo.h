#pragma once
// Plays one video file centred on the screen at the video's own size, and closes when the video ends
// or cannot play, or at a click or Enter. A missing or unplayable video is skipped: the dialog closes
// at once. During a minimum time, clicks, Enter and Escape do not close it.
#include <QBasicTimer>
#include <QDialog>
#include <QMediaPlayer>
#include <string>

class QVideoWidget;

class XCVideo : public QDialog {
    Q_OBJECT

public:
    XCVideo(QWidget* parent, const char* path, int minimumSeconds);
    ~XCVideo() override;

    void done(int result) override;
    bool MinimumTimeRunning() const { return minimumSeconds_ != 0; }
    // What the player reports about the video.
    void OnMediaStatus(QMediaPlayer::MediaStatus status);
    void OnPlayerError();
    // The minimum time is over.
    void OnTimer();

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
};
