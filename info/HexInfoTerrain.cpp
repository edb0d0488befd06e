// The terrain section of the panel as placed texts: the normal view's table of labels and values and
// the alternate view's hexside labels and stacking points, in the rectangle beside the section's picture.
#include "Control.h"
#include "HexInfo.h"
#include "Logging.h"
#include "TerrainText.h"
#include "xmfc/MemoryBitmap.h"

namespace {

const QColor White(255, 255, 255);
constexpr int Centred = Qt::AlignHCenter | Qt::AlignVCenter;

} // namespace

std::vector<PanelText> HexInfo::TerrainTexts(const QRect& textRect) const {
    TRACE_OP(3, "HexInfo::TerrainTexts");
    std::vector<PanelText> texts;
    if (!engine || !engine->OnMap(hexX, hexY))
        return texts;
    if (!alternateView) {
        for (const TerrainCell& cell : TerrainText::TerrainInfoNorm(*engine, hexX, hexY)) {
            const CellBox box =
                TerrainText::CellRect(textRect.left(), textRect.top(), cell.index, !Vertical());
            const int align = (cell.index % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            texts.push_back(PanelText{cell.text, QColor::fromRgb(cell.colour),
                                      QRect(box.left, box.top, box.right - box.left, box.bottom - box.top),
                                      align, PanelText::Shadowed, PanelText::Bold});
        }
        return texts;
    }
    for (const HexsideLabel& label : TerrainText::HexsideLabels(*engine, hexX, hexY)) {
        int dx = 0;
        int dy = 0;
        TerrainText::LabelOffset(label.direction, label.outer, Vertical(), dx, dy);
        texts.push_back(PanelText{label.text, White, textRect.translated(dx, dy), Centred, PanelText::Plain,
                                  PanelText::Small});
    }
    const std::string points = TerrainText::StackingPoints(*engine, hexX, hexY);
    if (!points.empty())
        texts.push_back(PanelText{points, White, textRect, Centred, PanelText::Plain, PanelText::Small});
    return texts;
}

// The vertical form centres the text over the background tile's width, as wide as the horizontal picture.
QRect HexInfo::TerrainTextRect(int x, int y) const {
    const int textWidth = terrainH ? terrainH->Width() : 0;
    if (Vertical()) {
        const int tileWidth = blankboxV ? blankboxV->Width() : 0;
        return QRect(x + (tileWidth - textWidth) / 2, y, textWidth, terrainV ? terrainV->Height() : 0);
    }
    return QRect(x, y, textWidth, terrainH ? terrainH->Height() : 0);
}
