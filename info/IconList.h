#pragma once
// A list whose items are units: each item shows the unit's 32-pixel symbol or icon, a mark when the
// unit is broken or disrupted, and the item's text in a bold face, grey when the item is not available.
// The unit dialogs derive from it and say which counter an item stands for and which items are greyed;
// items are added and removed as plain strings.
#include <QColor>
#include <QFont>
#include <QListWidget>
#include <QRect>

class Control;
class Counter;
class QPainter;
class XCBitmap;

// Where the parts of one item go, without pixels: tests read it.
struct IconItemLayout {
    // The sheet cell of the symbol or icon; -1 for an item without a unit.
    int cell = -1;
    QRect symbol;
    // The status mark's cell origin on the sheet, and its place; a null place without a mark.
    QPoint markFrom;
    QRect mark;
    // The text part: filled, written, framed when focused and inverted when selected.
    QRect text;
    QColor textColour;
};

class IconList : public QListWidget {
public:
    static constexpr int SymbolSize = 32;

    explicit IconList(const Control* engine, QWidget* parent = nullptr);
    ~IconList() override;
    IconList(const IconList&) = delete;
    IconList& operator=(const IconList&) = delete;

    // Draws item index into the rectangle: symbol, status mark, then the text part.
    void DrawItem(QPainter& dc, int index, const QRect& rect, bool selected, bool focused) const;
    bool IconStyle() const { return iconStyle; }
    // Whether the item is drawn grey; none is here.
    virtual bool IsItemGreyed(int index) const;
    IconItemLayout ItemLayout(int index, const QRect& rect) const;
    // The counter the item stands for; none here.
    virtual const Counter* ItemUnit(int index) const;
    const QFont& ListFont() const { return font; }
    // The symbol's width and the text's; at least a symbol's height.
    QSize MeasureItem(int index) const;
    // True draws unit icons, false unit symbols; every item is drawn again.
    void SetIconStyle(bool icons);

protected:
    const Control* engine;

private:
    void DrawStatusMark(QPainter& dc, const IconItemLayout& layout) const;
    void DrawUnitIcon(QPainter& dc, const IconItemLayout& layout) const;

    QFont font;
    const XCBitmap* symbols;
    bool iconStyle = false;
    QColor grey;
};
