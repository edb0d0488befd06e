#pragma once
// The overview window: the whole map reduced to at most 640 by 480 pixels with the units and the frame
// of the map view's area; a click jumps the view there. Three picture layers keep the work of a paint
// small: the map, the map with units, and both with the frame.
#include "GameEvents.h"
#include "xmfc/SmartDialog.h"

#include <QImage>
#include <memory>

class Callbackk;
class JumpMap;

class JumpDialog : public CSmartDialogNonModal {
public:
    // Any view of the chain from the jump-map layer up: the game's and editors' views and the submap
    // editor's.
    JumpDialog(QWidget* parent, JumpMap* view);
    ~JumpDialog() override;

    // The layers for a map of w by h hexes.
    static QSize LayerSize(int w, int h);
    // Takes ownership; called after every jump.
    void SetAfterJump(Callbackk* callback);
    void Show();
    // The frame of the view's area has moved.
    void RepaintRequest();
    // The whole picture, or the units over the map, are drawn again at the next paint.
    void PictureStale() {
        baseDrawn = false;
        update();
    }
    void UnitsStale() {
        overlayValid = false;
        update();
    }
    bool LayersReady() const { return layersReady; }
    const QImage& FinalLayer() const { return finalLayer; }

protected:
    void CreateLayers();
    // Jumps the view to the map point under a client point.
    void Jump(const QPoint& at);
    void OnOK() override;
    // Enter hides the window; the other keys went to the game window already.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnEndScenario();
    void OnNewScenario();
    void OnNudge();

    GameEvents::TokenPtr nudgeToken;
    GameEvents::TokenPtr newScenarioToken;
    GameEvents::TokenPtr endScenarioToken;
    GameEvents::TokenPtr newReplayToken;
    JumpMap* view;
    bool layersReady = false;
    bool baseDrawn = false;
    bool overlayValid = false;
    bool finalValid = false;
    QImage baseLayer;
    QImage overlayLayer;
    QImage finalLayer;
    std::unique_ptr<Callbackk> afterJump;
};
