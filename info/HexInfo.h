#pragma once
// The hex-information panel beside the map: a column (or row) of unit boxes for the units of the
// current hex, a pair of shift buttons when the stack does not fit, and the terrain section. Its hidden
// selection (one flag per counter, in stack order) is the set of units every unit command acts on.
// All drawing goes into the panel's own image, copied to the window in one block.
#include "CharString.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Control;
class Counter;
class Draw;
class Item;
class MemoryBitmap;
class QPainter;
class UnitItem;
class XCBitmap;

// One piece of text of the panel: what, in which colour, where and how it is drawn.
struct PanelText {
    enum Style { Plain, Shadowed, Outlined };
    enum Font { Small, Bold };
    std::string text;
    QColor colour;
    QRect place;
    int align = 0; // Qt::Alignment flags
    Style style = Plain;
    Font font = Small;
    int pixelSize = 0; // a smaller size the text was fitted to; 0 for the font's own

    bool operator==(const PanelText&) const = default;
};

class HexInfo : public QWidget {
public:
    // The most selected units any command reads.
    static constexpr int MaxSelected = 128;
    // The smallest size a text is fitted down to before it is cut.
    static constexpr int MinimumTextPixels = 10;
    enum Position { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    HexInfo(Control* engine, Draw* view, QWidget* parent = nullptr);
    ~HexInfo() override;
    HexInfo(const HexInfo&) = delete;
    HexInfo& operator=(const HexInfo&) = delete;

    // ---- Pictures of units ----
    // The first candidate file of a unit's picture: "<keyword>/Units/<equipment>.bmp", the equipment
    // text cut at its end, a colon or a blank before a colon; a double quote becomes "in", an apostrophe
    // before a digit "19", an asterisk a plus sign and a slash or backslash a minus sign.
    static CharString PicturePath(const char* nationKeyword, const char* equipment);
    // The next candidate after an unsuccessful one: one piece (a nation or year prefix, a variant mark,
    // a sub-unit word, a lettered suffix) removed; empty when nothing is left to remove.
    static CharString ShortenPicturePath(const char* candidate);
    // A picture key that may name a file: no "..", no control character.
    static bool IsSafePictureKey(const std::string& key);
    void ClearPictures();
    void LoadAllPictures();
    void LoadNationBitmap(const UnitItem& unit);
    // Newline-separated quoted keys of units whose picture was not found.
    const CharString& MissingPictures() const { return missingPictures; }

    // ---- What the window asks ----
    void ClearSelection();
    void ComputeCapacity();
    // Draws the panel again, or, while drawing is held, notes that it must be before the next paint.
    void DrawAll();
    // Holds the drawings of a run of changes (the steps of the computer's turn draw the panel two to
    // four times each): the panel is drawn once, as the hold ends or as it is painted, whichever is first.
    void HoldDrawing();
    void ReleaseDrawing();
    // The picture of the last drawing.
    const QImage& Image() const { return image; }
    void OnCreate();
    void OnTabDown();
    void OnTabUp();
    void Output();
    void Reset();
    std::vector<int> SelectedIndices() const;
    // The order-of-battle ids of the selected units, as the list was filled: they still name the units
    // after the stack has lost or reordered counters. -1 for a counter without a unit.
    std::vector<int> SelectedIds() const;
    void SelectAll(bool select);
    void SelectUnit(int index);
    void SetChangeCallback(std::function<void()> callback) { changeCallback = std::move(callback); }
    void SetCurrentItem(const Item* item) { currentItem = item; }
    void SetHex(int x, int y);
    void SetHexUnits(int x, int y, const std::vector<int>& indices);
    void SetPosition(int newPosition);
    void SetSideOneRight(bool right) { sideOneRight = right; }

    // ---- Texts of a box, without fonts: tests read them ----
    static std::string FormatFactors(int value, int range, int third);
    std::vector<PanelText> FactorLines(const Counter& counter, int x, int y, int w) const;
    PanelText NameLine(const Counter& counter, int x, int y, int w) const;
    // The alternate view: the equipment text and the chain of formations, then the rated values.
    std::vector<PanelText> OrgChainLines(const Counter& counter, int x, int y) const;
    std::vector<PanelText> ShiftButtonTexts(int x, int y) const;
    std::vector<PanelText> StatusLines(const Counter& counter, int x, int y, int w) const;
    // The terrain section of the shown hex in the text rectangle: the normal view's table, or the
    // alternate view's hexside labels around the hexagon and the stacking points in its middle.
    std::vector<PanelText> TerrainTexts(const QRect& textRect) const;
    // Where the terrain section's text goes when the section's picture stands at (x, y).
    QRect TerrainTextRect(int x, int y) const;
    std::vector<PanelText> ValueRows(const Counter& counter, int x, int y, int w) const;
    // The font a text is drawn in, at the screen's density.
    QFont TextFont(const PanelText& text) const;

    // ---- State the tests read ----
    int Capacity() const { return capacity; }
    QPoint Cursor() const { return QPoint(cursorX, cursorY); }
    QPoint ShownHex() const { return QPoint(hexX, hexY); }
    int FirstShown() const { return firstShown; }
    bool HasMore() const { return more; }
    bool IsAlternateView() const { return alternateView; }
    int Position() const { return position; }
    int ListCount() const { return static_cast<int>(listNames.size()); }
    // The stack indices whose boxes the last drawing showed, in order.
    const std::vector<int>& ShownIndices() const { return shownIndices; }
    QSize UnitBoxSize() const { return QSize(boxWidth, boxHeight); }

    // ---- Hit tests on the last drawing ----
    bool HitShiftBack(int px, int py) const;
    bool HitShiftForward(int px, int py) const;
    bool InUnitArea(int px, int py) const;
    int UnitIndexAtX(int px) const;
    int UnitIndexAtY(int py) const;

    // ---- Mouse, as the window's events deliver it ----
    void LeftButtonDown(int px, int py);
    void LeftButtonUp(int px, int py);
    void RightButtonDown();
    void RightButtonUp();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum ShiftPicture { ShiftUp = 0, ShiftDown = 3, ShiftLeft = 6, ShiftRight = 9 };
    enum ShiftState { StateUp = 0, StatePressed = 1, StateDisabled = 2 };

    bool ClientInvalid() const { return image.isNull(); }
    int BoxStep() const { return Vertical() ? boxHeight : boxWidth; }
    void DrawBackground(QPainter& dc);
    void DrawHeld();
    void DrawNow();
    void DrawHexOutline(QPainter& dc, const QRect& textRect) const;
    void DrawNameBar(QPainter& dc, int x, int y);
    void DrawShiftButtons(QPainter& dc);
    void DrawStack(QPainter& dc, bool hqOnly);
    void DrawTerrain(QPainter& dc);
    QRect TerrainArea(const MemoryBitmap* picture, int x, int y, const std::vector<PanelText>& texts) const;
    void DrawTexts(QPainter& dc, const std::vector<PanelText>& texts) const;
    void DrawUnit(QPainter& dc, const Counter& counter, bool selected);
    void DrawUnitAlt(QPainter& dc, const Counter& counter, bool selected);
    void DrawUnitBox(QPainter& dc, const Counter& counter, int x, int y, bool selected) const;
    void DrawUnitNorm(QPainter& dc, const Counter& counter, bool selected);
    void DrawUnitPicture(QPainter& dc, const Counter& counter, int x, int y) const;
    void DrawUnitSymbol(QPainter& dc, const Counter& counter, int x, int y);
    void DrawUnits(QPainter& dc);
    void DrawUnknown(QPainter& dc);
    void FillUnitList(const std::vector<int>& indices);
    // Fits the texts to the installed font: a text from the left and one from the right of the same row
    // (FitRow), or one text in its own place (FitWidth), get a smaller size and at last an ellipsis, so
    // that no text runs into another.
    void FitRow(PanelText& left, PanelText& right) const;
    void FitWidth(PanelText& text) const;
    bool HexForcesShown() const;
    bool IsHidden(const Counter& counter) const;
    void LoadUnitBoxes(int nation);
    std::string MovementLine(const Counter& counter, QColor& colour) const;
    PanelText PhaseLine(const Counter& counter, int x, int y, int w) const;
    const MemoryBitmap* ShiftPictureAt(int index) const;
    void ShiftBack();
    void ShiftForward();
    int StackCount() const;
    int UnitIndexAt(int coordinate) const;
    bool Vertical() const { return position == Left || position == Right; }

    Control* engine;
    Draw* view;
    QImage image;
    bool sideOneRight = true;
    int hexX = 0;
    int hexY = 0;
    bool hexShown = false; // a hex was set since the panel was made or reset
    int position = Left;
    std::unique_ptr<MemoryBitmap> blankboxH, blankboxV, terrainH, terrainV, nameBar;
    std::array<std::unique_ptr<MemoryBitmap>, 59> unitBoxes;
    std::array<std::unique_ptr<MemoryBitmap>, 59> unitBoxBacks;
    std::unique_ptr<XCBitmap> unknownPicture;
    std::array<std::unique_ptr<MemoryBitmap>, 12> shiftPictures;
    std::function<void()> changeCallback;
    bool alternateView = false;
    int cursorX = 0;
    int cursorY = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    const Item* currentItem = nullptr;
    // The hidden list: one name and one selection flag per counter of the shown stack.
    std::vector<std::string> listNames;
    std::vector<int> listIds;
    std::vector<bool> listSelected;
    int capacity = 0;
    int firstShown = 0;
    bool more = false;
    bool backPressed = false;
    bool forwardPressed = false;
    std::vector<int> shownIndices;
    std::unordered_map<std::string, std::unique_ptr<XCBitmap>> pictures;
    CharString missingPictures;
    // A drawing of the terrain section: what it was drawn from, the pixels it was drawn over and the
    // pixels it left, all within the area its picture, outline and texts can reach.
    struct TerrainDrawing {
        const MemoryBitmap* picture = nullptr;
        QPoint at;
        bool outline = false;
        bool highDensity = false;
        std::vector<PanelText> texts;
        QRect area;
        QImage before;
        QImage after;
    };
    // The last drawings of the section, the latest last.
    std::vector<TerrainDrawing> terrainDrawings;
    bool holding = false;
    bool drawHeld = false;
};
