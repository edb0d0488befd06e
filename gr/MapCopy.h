#pragma once
// Mouse input on the map, scrolling to a hex, and the explosion and firing sheets of the animations. It
// also fixes the symbol cells every drawing layer above uses. Mouse actions reach the game window only
// through four callbacks, which read the view's current hex and target hex.
#include "HexList.h"
#include "JumpMap.h"

#include <functional>
#include <memory>

class Callbackk;

class MapCopy : public JumpMap {
public:
    explicit MapCopy(Control* engine, QWidget* parent = nullptr);
    ~MapCopy() override;

    // The map view's creation, then the explosion and firing sheets.
    int OnCreate() override;

    // ---- Mouse input; points in window pixels ----
    virtual void OnLButtonDown(const QPoint& at);
    virtual void OnLButtonDblClk(const QPoint& at);
    void OnLButtonUp(const QPoint& at);
    void OnMouseMove(const QPoint& at);
    void OnRButtonDown(const QPoint& at);
    // Each takes ownership; null leaves the action unreported.
    void SetSelectCallback(Callbackk* callback);
    void SetDoubleClickCallback(Callbackk* callback);
    void SetRightClickCallback(Callbackk* callback);
    void SetDropCallback(Callbackk* callback);
    // The hex under the cursor follows the mouse until the next left press.
    void SetRoamingMode();
    bool IsRoaming() const { return roaming; }

    // ---- View changes ----
    // With centre the hex goes to the middle; otherwise the view moves only when the hex lies outside
    // the middle half of the window. Smooth scroll moves one column, then one row, at a time, each shown
    // at once; at top speed the view jumps there and the event loop shows it.
    void ScrollToHex(int x, int y, bool centre);
    // Asked as the view scrolls to a hex: whether the side to play runs without delays, so that nobody
    // watches the steps. Without a query the view never runs at top speed.
    void SetTopSpeedQuery(std::function<bool()> query);
    bool AtTopSpeed() const;
    // A new view mode around a hex: the one under the mouse cursor stays under it, else the one in the
    // middle of the window stays there, else the current hex comes to the middle.
    void ChangeView(int mode, bool keepWindowCentre, bool atCursor);
    void SetSmoothScroll(bool on) { smoothScroll = on; }
    bool IsSmoothScroll() const { return smoothScroll; }
    void RedrawArea(int x, int y);
    void RedrawHexList(const HexPositions& hexes);

    // ---- Sheets ----
    const XCBitmap* ExplosionSheet() const;
    const XCBitmap* FiringSheet() const;
    // 32 pixels; 64 in the magnified view when the magnified symbol sheet is loaded.
    int SymbolCellSize() const;
    QPoint SymbolCellOrigin(int index) const;
    void LoadAnimationSheets();

protected:
    // The hex under a window point, clamped to the map.
    void HexAt(const QPoint& at, int& x, int& y) const;
    // Goes to the scroll position as a plain or smooth scroll ends there, without showing each step.
    void JumpTo(int column, int row);
    static void Report(const std::unique_ptr<Callbackk>& callback);
    // Whole hexes the window shows.
    void WindowHexCounts(int& columns, int& rows) const;

    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    bool smoothScroll = true;
    std::function<bool()> topSpeed;
    bool buttonDown = false;
    std::unique_ptr<Callbackk> selectCallback;
    std::unique_ptr<Callbackk> doubleClickCallback;
    std::unique_ptr<Callbackk> rightClickCallback;
    std::unique_ptr<Callbackk> dropCallback;
    bool roaming = false;
    std::unique_ptr<XCBitmap> explosions100;
    std::unique_ptr<XCBitmap> explosions50;
    std::unique_ptr<XCBitmap> firing100;
    std::unique_ptr<XCBitmap> firing50;
};
