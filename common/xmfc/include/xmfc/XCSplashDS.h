#pragma once
// A picture shown centred on black over the whole screen, optionally with a sound. It closes when its
// sound ends, or (without a sound) when its time has passed, or at once on a click or a key. A sound
// that cannot play (no device, an unreadable file) counts as none: the time closes the splash.
#include "xmfc/XCSoundDS.h"

#include <QBasicTimer>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <string>

class XCSplashDS : public QDialog {
    Q_OBJECT

public:
    // The modeless form (the victory screen): no parent; the owner shows it and deletes it later.
    XCSplashDS(const char* wavePath, const char* bitmapPath, XCSoundDS* player, int milliseconds);
    // The modal form (the cover screen), over parent (the curtain).
    XCSplashDS(QWidget* parent, const char* wavePath, const char* bitmapPath, XCSoundDS* player,
               int milliseconds);
    ~XCSplashDS() override;

    void done(int result) override;
    bool HasPicture() const { return !picture_.isNull(); }
    // Makes a window fill itself with black, as the splash, the video and the curtain do.
    static void OnEraseBkgnd(QWidget& window);
    int PlayId() const { return playId_; }
    bool TimerRunning() const { return timer_.isActive(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Init(const char* wavePath, const char* bitmapPath, XCSoundDS* player, int milliseconds);
    void OnDestroy();
    void OnFirstPaint();
    bool OnInitDialog();
    void OnKeyOrClick();
    void OnMciNotify();
    void OnTimer();

    QImage picture_;
    std::string wavePath_;       // empty: no sound
    QPointer<XCSoundDS> player_; // the player may be gone before the splash
    int playId_ = 0;
    int milliseconds_ = 0;
    bool firstPaint_ = true;
    QBasicTimer timer_;
};
