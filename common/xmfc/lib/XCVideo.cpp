/*
 * Plays one video file in a black, frameless dialog and closes it when the video ends, fails or
 * has no picture, or when a key or click asks for it. The first show event builds the player,
 * whose signals then drive the centring, the deadline and the closing. A minimum time holds back
 * keys and clicks, but not the end of the video or an error. A separate watch timer closes the
 * dialog once deadline_ has passed, even if the player reports nothing.
 */
#include "xmfc/XCVideo.h"

#include "Logging.h"
#include "xmfc/XCSplashDS.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <algorithm>

// The clamp to 3600 s keeps the product in milliseconds at 3600000 or less, well inside an int.
// Time counts from construction, not from the first frame, and UnknownLength serves until
// OnDuration learns the real length.
XCVideo::XCVideo(QWidget* parent, const char* path, int minimumSeconds)
    : QDialog(parent), path_(path ? path : ""), minimumSeconds_(std::clamp(minimumSeconds, 0, 3600)),
      began_(qx::TheWaitClock().Now()), deadline_(began_ + UnknownLength) {
    TRACE_OP(1, "XCVideo::XCVideo");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    XCSplashDS::OnEraseBkgnd(*this);
    // A back end that never reports the end (or anything) must not hold the program behind the video.
    deadline_ = std::max(deadline_, began_ + qx::WaitClock::Duration(minimumSeconds_ * 1000));
    watchTimer_.start(WatchMilliseconds, this);
}

XCVideo::~XCVideo() {
    TRACE_OP(1, "XCVideo::~XCVideo");
    OnDestroy();
}

// The video's own size, from its description or else from the first frames; until it is known the
// dialog keeps the size it has.
void XCVideo::CentreVideo() {
    TRACE_OP(1, "XCVideo::CentreVideo");
    if (!player_ || !player_->hasVideo())
        return;
    QSize size = player_->metaData().value(QMediaMetaData::Resolution).toSize();
    if (size.isEmpty())
        size = video_->sizeHint();
    const QScreen* desktop = screen();
    if (size.isEmpty() || !desktop)
        return;
    // On a 1920 x 1080 screen at the origin QRect gives the centre as (959, 539), so a 640 x 480
    // video gets its top left corner at (639, 299).
    const QPoint centre = desktop->geometry().center();
    setGeometry(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size));
}

// Posted rather than called, as the player may report from inside its own calls.
void XCVideo::Close() {
    TRACE_OP(1, "XCVideo::Close");
    QTimer::singleShot(0, this, &QDialog::reject);
}

void XCVideo::done(int result) {
    TRACE_OP(1, "XCVideo::done");
    OnDestroy();
    QDialog::done(result);
}

// Every key ends the video, but a modifier pressed alone: Enter as OK, any other as Escape.
void XCVideo::keyPressEvent(QKeyEvent* event) {
    TRACE_OP(1, "XCVideo::keyPressEvent");
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        QDialog::keyPressEvent(event);
        return;
    default:
        // A key pressed too early is dropped without reaching QDialog, where Escape would close
        // the video despite the minimum time.
        if (!MinimumTimeRunning())
            reject();
        break;
    }
    event->accept();
}

void XCVideo::mousePressEvent(QMouseEvent* event) {
    TRACE_OP(1, "XCVideo::mousePressEvent");
    QDialog::mousePressEvent(event);
    OnLButtonDown();
}

void XCVideo::OnDestroy() {
    TRACE_OP(1, "XCVideo::OnDestroy");
    if (player_)
        player_->stop();
    minimumTimer_.stop();
    watchTimer_.stop();
}

// Replaces the provisional deadline, which may move it earlier or later; a length of 0 or less
// tells nothing and leaves it alone. With a minimum of 30 s, a video of 5000 ms still gets a
// deadline no earlier than began_ + 30000 ms.
void XCVideo::OnDuration(qint64 milliseconds) {
    TRACE_OP(1, "XCVideo::OnDuration");
    if (milliseconds > 0)
        deadline_ = std::max(began_ + qx::WaitClock::Duration(milliseconds) + EndMargin,
                             began_ + qx::WaitClock::Duration(minimumSeconds_ * 1000));
}

// Returns true on the paths that give up as well, so showEvent does not try again on a later show.
bool XCVideo::OnInitDialog() {
    TRACE_OP(1, "XCVideo::OnInitDialog");
    if (path_.empty() || !QFileInfo(QString::fromLocal8Bit(path_.c_str())).isFile()) {
        Close();
        return true;
    }
    player_ = new QMediaPlayer(this);
    if (!player_->isAvailable()) {
        Close();
        return true;
    }
    video_ = new QVideoWidget(this);
    // Clicks on the picture pass through to the dialog, whose mousePressEvent handles them.
    video_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(video_);
    player_->setVideoOutput(video_);
    if (!QMediaDevices::defaultAudioOutput().isNull())
        player_->setAudioOutput(new QAudioOutput(player_));
    // Connected before setSource, so that a status, error or length reported while the file is
    // being opened is not missed.
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &XCVideo::OnMediaStatus);
    connect(player_, &QMediaPlayer::errorOccurred, this, &XCVideo::OnPlayerError);
    connect(player_, &QMediaPlayer::hasVideoChanged, this, &XCVideo::CentreVideo);
    connect(player_, &QMediaPlayer::durationChanged, this, &XCVideo::OnDuration);
    player_->setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(path_.c_str())));
    player_->play();
    if (minimumSeconds_ != 0)
        minimumTimer_.start(minimumSeconds_ * 1000, this);
    return true;
}

void XCVideo::OnLButtonDown() {
    TRACE_OP(1, "XCVideo::OnLButtonDown");
    if (!MinimumTimeRunning())
        Close();
}

void XCVideo::OnMediaStatus(QMediaPlayer::MediaStatus status) {
    TRACE_OP(1, "XCVideo::OnMediaStatus");
    switch (status) {
    case QMediaPlayer::LoadedMedia:
        CentreVideo();
        break;
    case QMediaPlayer::BufferedMedia: // playing, and still nothing to show
        if (player_ && !player_->hasVideo())
            Close();
        break;
    case QMediaPlayer::EndOfMedia:
    case QMediaPlayer::InvalidMedia:
        Close();
        break;
    default:
        break;
    }
}

void XCVideo::OnOK() {
    TRACE_OP(1, "XCVideo::OnOK");
    if (!MinimumTimeRunning())
        accept();
}

void XCVideo::OnPlayerError() {
    TRACE_OP(1, "XCVideo::OnPlayerError");
    Close();
}

void XCVideo::OnTimer() {
    TRACE_OP(4, "XCVideo::OnTimer");
    // The timer would repeat, so it is stopped after its first tick. With the seconds at 0, a
    // length reported later sets the deadline from the video alone, as the minimum has passed by
    // then.
    minimumSeconds_ = 0;
    minimumTimer_.stop();
}

void XCVideo::OnWatch() {
    TRACE_OP(4, "XCVideo::OnWatch");
    if (qx::TheWaitClock().Now() < deadline_)
        return;
    // Stopped first, so that the log line and the Close come once and not again at the next tick.
    watchTimer_.stop();
    LOG_AT(LOG_ENGINE, false, INFO, 0, "XCVideo::OnWatch",
           "video %s did not end by itself: closed after %lld ms", path_.c_str(),
           static_cast<long long>((qx::TheWaitClock().Now() - began_).count()));
    Close();
}

void XCVideo::showEvent(QShowEvent* event) {
    TRACE_OP(1, "XCVideo::showEvent");
    QDialog::showEvent(event);
    if (!initialised_)
        initialised_ = OnInitDialog();
}

void XCVideo::timerEvent(QTimerEvent* event) {
    TRACE_OP(4, "XCVideo::timerEvent");
    if (event->timerId() == minimumTimer_.timerId())
        OnTimer();
    else if (event->timerId() == watchTimer_.timerId())
        OnWatch();
    else
        QDialog::timerEvent(event);
}
