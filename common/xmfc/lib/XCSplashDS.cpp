/*
 * Shows a picture centred on a black, frameless, full-screen dialog while an optional sound plays.
 * The first show event leads to OnInitDialog, which posts OnFirstPaint, and that starts either the
 * sound or the closing timer, not both. A key or left click ends the dialog as accepted; the end
 * of the sound, the timer or a missing picture ends it as rejected. Both done and the destructor
 * go through OnDestroy, where playId_ tells whether a sound is still to be stopped.
 */
#include "xmfc/XCSplashDS.h"

#include "Logging.h"
#include "xmfc/DibFile.h"
#include "xmfc/Gdi.h"
#include "xmfc/XCSoundDS.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>

XCSplashDS::XCSplashDS(const char* wavePath, const char* bitmapPath, XCSoundDS* player, int milliseconds) {
    TRACE_OP(1, "XCSplashDS::XCSplashDS");
    Init(wavePath, bitmapPath, player, milliseconds);
}

XCSplashDS::XCSplashDS(QWidget* parent, const char* wavePath, const char* bitmapPath, XCSoundDS* player,
                       int milliseconds)
    : QDialog(parent) {
    TRACE_OP(1, "XCSplashDS::XCSplashDS");
    Init(wavePath, bitmapPath, player, milliseconds);
}

XCSplashDS::~XCSplashDS() {
    TRACE_OP(1, "XCSplashDS::~XCSplashDS");
    OnDestroy();
}

// QDialog sends accept and reject through done, so the sound and the timer stop here either way.
// The destructor calls OnDestroy again, which then finds playId_ at 0 and has no sound to stop.
void XCSplashDS::done(int result) {
    TRACE_OP(1, "XCSplashDS::done");
    OnDestroy();
    QDialog::done(result);
}

void XCSplashDS::Init(const char* wavePath, const char* bitmapPath, XCSoundDS* player, int milliseconds) {
    TRACE_OP(1, "XCSplashDS::Init");
    wavePath_ = wavePath ? wavePath : "";
    player_ = player;
    milliseconds_ = milliseconds;
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    OnEraseBkgnd(*this);
    if (bitmapPath && QFileInfo::exists(QString::fromLocal8Bit(bitmapPath)))
        picture_ = CreateDdbFromDib(DibFile(bitmapPath));
}

void XCSplashDS::keyPressEvent(QKeyEvent* event) {
    TRACE_OP(1, "XCSplashDS::keyPressEvent");
    // The event is not passed to QDialog, which would turn Escape into reject: here Escape counts
    // as accept, like the other keys.
    event->accept();
    OnKeyOrClick();
}

void XCSplashDS::mousePressEvent(QMouseEvent* event) {
    TRACE_OP(1, "XCSplashDS::mousePressEvent");
    if (event->button() == Qt::LeftButton)
        OnKeyOrClick();
}

void XCSplashDS::OnDestroy() {
    TRACE_OP(1, "XCSplashDS::OnDestroy");
    // Stopping may run the event loop, which may come back here: the id is given up first.
    const int playing = playId_;
    playId_ = 0;
    if (player_ && playing != 0)
        player_->Stop(playing);
    timer_.stop();
}

void XCSplashDS::OnEraseBkgnd(QWidget& window) {
    TRACE_OP(1, "XCSplashDS::OnEraseBkgnd");
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
}

void XCSplashDS::OnFirstPaint() {
    TRACE_OP(1, "XCSplashDS::OnFirstPaint");
    if (!firstPaint_ || !isVisible())
        return;
    // Cleared before Play, which may show a message box and so run the event loop: a show event
    // arriving then must not start the set-up again.
    firstPaint_ = false;
    if (!wavePath_.empty() && player_)
        playId_ = player_->Play(wavePath_.c_str(),
                                std::make_unique<SoundNotify>(this, [this] { OnMciNotify(); }), false);
    // A sound that does not start never reports its end: without the time the splash would wait for a
    // click that a person has no reason to give.
    if (!wavePath_.empty() && playId_ == 0)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "XCSplashDS::OnFirstPaint",
               "sound %s cannot play: closing after %d ms", wavePath_.c_str(), milliseconds_);
    // A playing sound ends the splash through OnMciNotify, so the timer serves only a silent one.
    // With no sound and a time of 0 the splash stays until a key or click.
    if (playId_ == 0 && milliseconds_ > 0)
        timer_.start(milliseconds_, this);
}

// Without a picture there is nothing to show: the splash closes at once.
bool XCSplashDS::OnInitDialog() {
    TRACE_OP(1, "XCSplashDS::OnInitDialog");
    if (!HasPicture()) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return true;
    }
    if (const QScreen* desktop = screen())
        setGeometry(desktop->geometry());
    QTimer::singleShot(0, this, [this] { OnFirstPaint(); });
    return true;
}

void XCSplashDS::OnKeyOrClick() {
    TRACE_OP(1, "XCSplashDS::OnKeyOrClick");
    accept();
}

void XCSplashDS::OnMciNotify() {
    TRACE_OP(1, "XCSplashDS::OnMciNotify");
    // The player has already dropped the sound when this call arrives, so the id is cleared and
    // OnDestroy does not ask for a stop.
    playId_ = 0;
    reject();
}

void XCSplashDS::OnTimer() {
    TRACE_OP(4, "XCSplashDS::OnTimer");
    reject();
}

// The picture is drawn unscaled and centred: one larger than the screen is cut equally at all sides.
void XCSplashDS::paintEvent(QPaintEvent* event) {
    TRACE_OP(4, "XCSplashDS::paintEvent");
    QDialog::paintEvent(event);
    if (!HasPicture())
        return;
    QPainter dc(this);
    // In a window 1920 wide, a picture 1000 wide starts at 960 - 500 = 460 and one 2000 wide at
    // 960 - 1000 = -40.
    const QPoint at(width() / 2 - picture_.width() / 2, height() / 2 - picture_.height() / 2);
    BlitRect(dc, QRect(at, picture_.size()), picture_, QPoint(0, 0), SRCCOPY);
}

void XCSplashDS::showEvent(QShowEvent* event) {
    TRACE_OP(1, "XCSplashDS::showEvent");
    QDialog::showEvent(event);
    if (firstPaint_)
        OnInitDialog();
}

void XCSplashDS::timerEvent(QTimerEvent* event) {
    TRACE_OP(4, "XCSplashDS::timerEvent");
    if (event->timerId() == timer_.timerId())
        OnTimer();
    else
        QDialog::timerEvent(event);
}
