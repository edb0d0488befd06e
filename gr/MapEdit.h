#pragma once
// The submap editor's map view: the jump-map layer of the view chain with the sub-map's rectangle drawn
// over it, the hexes outside the rectangle shaded on the map and the rectangle framed in green on the
// overview, and the mouse clicks handed to the main window's callbacks. The editor links no units, fire
// or animation layers.
#include "JumpMap.h"
#include "xmfc/Callback.h"

#include <QPoint>
#include <QRect>
#include <memory>

class MapEdit : public JumpMap {
public:
    // The frame of the rectangle on the overview.
    static constexpr QRgb FrameColour = 0x00ff00;
    static constexpr int FrameWidth = 3;

    explicit MapEdit(Control* engine, QWidget* parent = nullptr);
    ~MapEdit() override;

    // The map, then the shade over every hex outside the rectangle.
    void DrawLayers(QPainter& dc, const QRect& rect) override;
    // The overview, then the rectangle's frame.
    void DrawJumpMap(QPainter& dc, int w, int h) override;

    // Covers the hexes of a map-pixel rectangle that lie outside the sub-map with the view's shading
    // sprite (its 3D cell in the 3D modes); nothing while the rectangle is empty.
    void DrawSubmapFrame(QPainter& dc, const QRect& rect);
    // The pixels of the frame on an overview of w by h pixels; null while the rectangle is empty.
    QRect JumpFrame(int w, int h) const;
    bool InSubmap(int x, int y) const;

    // The buttons, with the keys held: Ctrl+left runs the Ctrl-left callback where there is one, Shift the
    // Shift ones, and otherwise (or when the one asked for is missing) the plain one.
    void OnLButtonDown(Qt::KeyboardModifiers keys, const QPoint& at);
    void OnRButtonDown(Qt::KeyboardModifiers keys, const QPoint& at);
    // The click's map pixel (a window point plus the scroll origin) becomes the current click.
    void RememberClick(const QPoint& mapPixel);
    // Centres the view on the hex under a map pixel and makes it current; the click moves to its centre.
    void SetCurrentHexAt(const QPoint& mapPixel);
    void SetSubmapRect(int x, int y, int width, int height);
    // Switches the view mode keeping the hex of the current click in the middle of the window.
    void SetZoomLevel(int level);

    // The callbacks; each takes ownership.
    void SetLeftCallback(Callbackk* callback) { left_.reset(callback); }
    void SetRightCallback(Callbackk* callback) { right_.reset(callback); }
    void SetCtrlLeftCallback(Callbackk* callback) { ctrlLeft_.reset(callback); }
    void SetShiftLeftCallback(Callbackk* callback) { shiftLeft_.reset(callback); }
    void SetShiftRightCallback(Callbackk* callback) { shiftRight_.reset(callback); }

    QPoint Click() const { return click_; }
    QPoint PreviousClick() const { return previousClick_; }
    QRect SubmapRect() const { return submap_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    static void Run(const std::unique_ptr<Callbackk>& callback);

    QPoint click_;
    QPoint previousClick_;
    std::unique_ptr<Callbackk> left_;
    std::unique_ptr<Callbackk> right_;
    std::unique_ptr<Callbackk> ctrlLeft_;
    std::unique_ptr<Callbackk> shiftLeft_;
    std::unique_ptr<Callbackk> shiftRight_;
    QRect submap_; // in hexes: corner, width and height
};
