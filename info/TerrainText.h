#pragma once
// The terrain section of the hex-information panel as text: the normal view's table of labels and
// values, the alternate view's hexside labels and stacking points. Each piece carries its text,
// colour and place, so the panel draws them with one small routine and tests read them without fonts.
#include <string>
#include <vector>

class Scenario;

// A colour as 0xRRGGBB.
using TextColour = unsigned;

struct TerrainCell {
    std::string text;
    TextColour colour;
    // Row index / 2; even indices are labels drawn left-aligned, odd ones values drawn right-aligned.
    int index;
};

struct HexsideLabel {
    std::string text;
    int direction; // a DirectionSet bit
    bool outer;
};

struct CellBox {
    int left;
    int top;
    int right;
    int bottom;
};

class TerrainText {
public:
    static constexpr TextColour White = 0xFFFFFF;
    static constexpr TextColour Highlight = 0xEBEB00;
    static constexpr int CellWidth = 120;
    // The last index that still leaves room for radiation, contamination and congestion.
    static constexpr int LastOptionalIndex = 14;

    // The cell of index k inside the text rectangle whose top left is (left, top).
    static CellBox CellRect(int left, int top, int index, bool horizontal);
    // Sign-free: "%d%s".
    static std::string FormatValue(int number, const char* unit);
    // Whether a line feature shown on the side would repeat an engineer-laid bridge or a ditch there.
    static bool HasEngineeredSide(const Scenario& engine, int x, int y, int direction);
    // The offset of a hexside label from the centre, moved inward in the vertical form.
    static void LabelOffset(int direction, bool outer, bool vertical, int& dx, int& dy);
    // The labels of the alternate view: ditches and laid bridges first, then the features by index.
    static std::vector<HexsideLabel> HexsideLabels(const Scenario& engine, int x, int y);
    // False when a crossing or an obstacle on the same side makes the feature's label redundant.
    static bool ShowsHexsideFeature(int feature, bool crossing, bool obstacle);
    // The stacking points in the middle of the alternate view; empty when the hex shows none.
    static std::string StackingPoints(const Scenario& engine, int x, int y);
    // "%d/%d" with "??" for a side under the A/I's fog of war.
    static std::string SupplyLevels(const Scenario& engine);
    // The normal view's table.
    static std::vector<TerrainCell> TerrainInfoNorm(const Scenario& engine, int x, int y);
};
