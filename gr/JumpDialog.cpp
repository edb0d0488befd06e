/*
 * Shows a reduced picture of the whole map in a non-modal window and turns clicks on it into jumps
 * of the map view. Game events and the owner's calls only clear validity flags and ask for a
 * repaint; paintEvent redraws from the lowest stale layer up. The layers are made at the first
 * paint and again after layersReady is cleared, so their size follows the map then loaded. The
 * view is not owned and must stay alive as long as the dialog can paint or jump.
 */
#include "JumpDialog.h"

#include "Control.h"
#include "JumpMap.h"
#include "Logging.h"
#include "PlatformTypes.h"
#include "xmfc/Callback.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The carriage return code; keyPressEvent compares Qt's own key values instead.
constexpr int EnterKey = 13;

} // namespace

JumpDialog::JumpDialog(QWidget* parent, JumpMap* mapView)
    : CSmartDialogNonModal(0.5f, 0.5f, 1, parent), view(mapView) {
    TRACE_OP(1, "JumpDialog::JumpDialog");
    setObjectName("JumpDialog");
    setWindowTitle("Jump Map");
    Create();
    ShowWindow(SW_HIDE);
    GameEvents::GameEventsBase& events = GameEvents::Instance();
    nudgeToken = events.Subscribe(GameEvents::Nudge, [this](const Scenario*) { OnNudge(); });
    newScenarioToken =
        events.Subscribe(GameEvents::NewScenario, [this](const Scenario*) { OnNewScenario(); });
    endScenarioToken =
        events.Subscribe(GameEvents::EndScenario, [this](const Scenario*) { OnEndScenario(); });
    // A new replay is handled as an end: the window hides, while a new scenario leaves an open
    // window open.
    newReplayToken = events.Subscribe(GameEvents::NewReplay, [this](const Scenario*) { OnEndScenario(); });
    const int kept[] = {EnterKey};
    SetKeptKeys(kept, kept + 1);
}

// Defaulted here because deleting afterJump needs the full Callbackk, which the header only
// declares.
JumpDialog::~JumpDialog() = default;

// Three size classes: small maps are shown at half and middle ones at three quarters.
void JumpDialog::CreateLayers() {
    TRACE_OP(1, "JumpDialog::CreateLayers");
    const QSize size = LayerSize(view->Engine()->width, view->Engine()->height);
    resize(size);
    baseLayer = QImage(size, QImage::Format_RGB32);
    overlayLayer = QImage(size, QImage::Format_RGB32);
    finalLayer = QImage(size, QImage::Format_RGB32);
    baseDrawn = false;
    overlayValid = false;
    finalValid = false;
    layersReady = true;
}

// A client without pixels jumps nowhere.
void JumpDialog::Jump(const QPoint& at) {
    TRACE_OP(1, "JumpDialog::Jump");
    const int cw = width();
    const int ch = height();
    if (cw <= 0 || ch <= 0)
        return;
    // Multiplying first keeps the precision: with a client of 640 and a map of 1000 pixels, x =
    // 321 gives 501, where dividing first would give 321.
    view->JumpToPixel(at.x() * view->MapPixelWidth() / cw, at.y() * view->MapPixelHeight() / ch);
    if (afterJump)
        afterJump->Call();
}

// The height follows from 640 pixels of width as 768 * h / w; above 480 it is held there and the
// width becomes 400 * w / h. So 100 by 50 hexes give 640 by 384, and 100 by 100 give 400 by 480.
QSize JumpDialog::LayerSize(int w, int h) {
    if (w <= 0 || h <= 0)
        return QSize(0, 0);
    int width = 640;
    int height = (h * 76800) / (w * 100);
    if (height > 480) {
        width = (w * 48000) / (h * 120);
        height = 480;
    }
    // Both sides must be under the limit: 40 by 40 hexes give 400 by 480, halved to 200 by 240,
    // but 40 by 50 falls to the three-quarter case.
    if (w < 64 && h < 48) {
        width /= 2;
        height /= 2;
    } else if (w < 96 && h < 72) {
        width = width * 3 / 4;
        height = height * 3 / 4;
    }
    return QSize(width, height);
}

void JumpDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        OnOK();
    else
        CSmartDialogNonModal::keyPressEvent(event);
}

void JumpDialog::mousePressEvent(QMouseEvent* event) {
    TRACE_OP(1, "JumpDialog::mousePressEvent");
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        Jump(at);
    } else if (event->button() == Qt::RightButton) {
        Jump(at);
        ShowWindow(SW_HIDE);
    }
}

void JumpDialog::OnEndScenario() {
    TRACE_OP(1, "JumpDialog::OnEndScenario");
    if (isVisible())
        ShowWindow(SW_HIDE);
    layersReady = false;
    update();
}

void JumpDialog::OnNewScenario() {
    TRACE_OP(1, "JumpDialog::OnNewScenario");
    layersReady = false;
    update();
}

void JumpDialog::OnNudge() {
    TRACE_OP(2, "JumpDialog::OnNudge");
    // Keeps the base layer, so the next paint redraws only the overlay and the marks.
    overlayValid = false;
    update();
}

void JumpDialog::OnOK() {
    TRACE_OP(1, "JumpDialog::OnOK");
    ShowWindow(SW_HIDE);
}

void JumpDialog::paintEvent(QPaintEvent* event) {
    TRACE_OP(2, "JumpDialog::paintEvent");
    if (!layersReady) {
        CreateLayers();
        finalLayer.fill(Qt::black);
    }
    const int w = finalLayer.width();
    const int h = finalLayer.height();
    if (!(baseDrawn && overlayValid && finalValid)) {
        if (!baseDrawn || !overlayValid) {
            if (!baseDrawn) {
                QPainter dc(&baseLayer);
                view->DrawJumpMap(dc, w, h);
                overlayValid = false;
            }
            // Each painter ends with its block, before the layer it drew is copied for the next.
            overlayLayer = baseLayer.copy();
            QPainter dc(&overlayLayer);
            view->DrawJumpMapOverlay(dc, w, h);
            finalValid = false;
        }
        finalLayer = overlayLayer.copy();
        QPainter dc(&finalLayer);
        view->DrawJumpMarks(dc, w, h);
        baseDrawn = true;
        overlayValid = true;
        finalValid = true;
    }
    QPainter dc(this);
    dc.drawImage(0, 0, finalLayer);
}

void JumpDialog::RepaintRequest() {
    TRACE_OP(2, "JumpDialog::RepaintRequest");
    finalValid = false;
    update();
}

void JumpDialog::SetAfterJump(Callbackk* callback) {
    afterJump.reset(callback);
}

void JumpDialog::Show() {
    TRACE_OP(1, "JumpDialog::Show");
    ShowWindow(SW_SHOW);
}
