#pragma once
// The lowest layer of the map view: the pixel geometry of the hex grid in the five view modes (0 2D
// zoom-out, 1 2D normal, 2 2D magnified, 3 3D zoom-out, 4 3D normal). Hexes are flat-topped and stand in
// columns, an odd column half a row higher than an even one; in the 3D modes a hex is drawn higher by its
// elevation level times the lift. Everything here is in map pixels, whose origin is the map's top-left
// corner; window pixels add the scroll origin.
#include "xmfc/XCScroller.h"

#include <QPoint>
#include <span>

class Control;

class Geometry : public XCScroller {
public:
    // The most points any outline below writes.
    static constexpr int MaxOutlinePoints = 9;
    // The zoom chains: every view mode from the smallest picture to the largest, and the submap
    // editor's, which never uses the 2D magnified view.
    static constexpr int AllModes[] = {0, 1, 2, 3, 4};
    static constexpr int ModesWithoutMagnified[] = {0, 1, 3, 4};

    // The view mode one step along a zoom chain: step +1 zooms in, -1 out. The chain's ends stay where
    // they are, and so does a mode the chain does not hold.
    static int ZoomStep(std::span<const int> chain, int mode, int step);

    explicit Geometry(Control* engine, QWidget* parent = nullptr);
    ~Geometry() override;

    // The lower edge of the hex: the two points of its bottom side; the flag says whether the Down
    // neighbour exists and is lower. True at the map's lower edge, and in 3D where the Down neighbour
    // is lower.
    bool BottomEdge(QPoint* points, bool& lower, int x, int y) const;
    int ColumnPitch() const;
    // The hex's outline as an open polyline from its lower left clockwise, one flag per segment
    // (segment k runs from point k to k + 1) saying whether a contour line belongs there; the count.
    int ContourOutline(QPoint* points, bool* flags, int x, int y) const;
    int EdgeHalfWidth() const;
    int ElevationLift() const;
    int HalfColumnPitch() const;
    int HalfRowPitch() const;
    // Seven points, closed.
    void HexagonPoints(QPoint* points, int x, int y) const;
    int HexCentreX(int x, int y) const;
    int HexCentreY(int x, int y) const;
    // The hot spot's outline: the hexagon in 3D (7 points), a square of one column pitch in 2D (5).
    int HexOutline(QPoint* points, int x, int y) const;
    // The hexes to visit for a map-pixel rectangle, with a margin of one hex, never beyond the map.
    void HexRangeOfRect(int left, int top, int width, int height, int& x0, int& y0, int& columns,
                        int& rows) const;
    struct HexRange {
        int x0 = 0;
        int y0 = 0;
        int columns = 0;
        int rows = 0;
    };
    HexRange HexRangeOfRect(const QRect& rect) const;
    // Nine points, closed: the upper half of the hexagon with its sides hanging down twice the lift.
    void HexSlabPoints(QPoint* points, int x, int y) const;
    int InsetHexOutline(QPoint* points, int x, int y) const;
    int LabelPixelX(double fx) const;
    int LabelPixelY(double fx, double fy) const;
    int MapPixelHeight() const;
    int MapPixelWidth() const;
    // Six points of a small flat hexagon above the centre.
    void MarkerPoints(QPoint* points, int x, int y) const;
    // The hex under a map pixel, clamped to the map.
    void PixelToHex(int px, int py, int& x, int& y) const;
    // The map position of a map pixel in hexes, as a label's: the whole parts are the column and the
    // row, the fractions the place within the hex; limited to 0 and to just below the map's width and
    // height, so that a position at the edge still lies on the map.
    void PixelToMapPosition(int px, int py, double& x, double& y) const;
    int RowPitch() const;
    int ScrollPixelX() const;
    int ScrollPixelY() const;
    int StepX() const;
    int StepY() const;
    int TopMargin() const;

    Control* Engine() const { return engine; }
    bool Is3D() const { return viewMode == 3 || viewMode == 4; }
    int ViewMode() const { return viewMode; }

protected:
    // The hex's elevation level; 0 off the map.
    int LevelAt(int x, int y) const;
    // The neighbour in a direction; false at the map's edge.
    bool Neighbour(int direction, int x, int y, int& nx, int& ny) const;

    Control* engine;
    int viewMode = 1;
};
