// MapDraw: the sprite sheets, their loading by region and ground condition, and the one sprite blit.
#include "Auxiliary.h"
#include "Control.h"
#include "Hex.h"
#include "Logging.h"
#include "MapDraw.h"
#include "xmfc/DibFile.h"

#include <QPainter>
#include <cstdint>
#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace {

// Loads the map's sprite sheets at up to three scales and draws cells from them in the scale that
// fits the view mode. LoadBitmaps refills the region's sets and ends in LoadConditions, which also
// runs alone when the ground condition changes; both read files through LoadSet and LoadSheet.
// While drawing, DrawSprite picks the bitmap and offers the cell to CopySprite, which writes
// straight into the back buffer through the target DrawRegion sets up. When CopySprite declines,
// the painter draws the cell instead. The row copying underneath has variants for different
// processors, which all leave the same pixels.
struct SheetName {
    MapDraw::Sheet sheet;
    const char* name;
    bool withDoubled;
};

// The terrain and tree sheets are absent because their names depend on the ground condition;
// LoadConditions adds them. With the last value false, LoadSet looks for no double-size file.
constexpr SheetName LoadOrder[] = {
    {MapDraw::Symbols3D, "3DSymbols", false},     {MapDraw::Features2D, "2DFeatures", true},
    {MapDraw::Trails2D, "2DTrails", true},        {MapDraw::Primary2D, "2DPrimary", true},
    {MapDraw::Secondary2D, "2DSecondary", true},  {MapDraw::Rails2D, "2DRails", true},
    {MapDraw::Damage2D, "2DDamage", true},        {MapDraw::HexSides2D, "2DHexSides", true},
    {MapDraw::Water3D, "3DWater", false},         {MapDraw::SmBridges3D, "3DSmBridges", false},
    {MapDraw::Rails3D, "3DRails", false},         {MapDraw::Damage3D, "3DDamage", false},
    {MapDraw::Drops3D, "3DDrops", false},         {MapDraw::Features3D, "3DFeatures", false},
    {MapDraw::Primary3D, "3DPrimary", false},     {MapDraw::Trails3D, "3DTrails", false},
    {MapDraw::LgBridges3D, "3DLgBridges", false}, {MapDraw::Secondary3D, "3DSecondary", false},
    {MapDraw::Streams3D, "3DStreams", false},     {MapDraw::Rivers3D, "3DRivers", false},
    {MapDraw::Canals3D, "3DCanals", false},       {MapDraw::Gullies3D, "3DGullies", false},
    {MapDraw::SandDunes3D, "3DSandDunes", false}, {MapDraw::Walls3D, "3DWalls", false},
};

#ifdef __SSE2__
// Four pixels: all clear are skipped, all opaque stored whole.
inline void CopyOpaqueFour(QRgb* to, const QRgb* from) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    // A lane becomes all ones where the alpha byte is zero. Any other alpha counts as opaque: the
    // pixel is stored as it is, without blending.
    const __m128i clear = _mm_cmpeq_epi32(
        _mm_and_si128(source, _mm_set1_epi32(static_cast<int>(0xff000000u))), _mm_setzero_si128());
    // One bit per byte, so four per pixel: 0xffff means four clear pixels, 0 means none.
    const int clearMask = _mm_movemask_epi8(clear);
    if (clearMask == 0xffff)
        return;
    auto* target = reinterpret_cast<__m128i*>(to);
    if (clearMask == 0) {
        _mm_storeu_si128(target, source);
        return;
    }
    const __m128i kept = _mm_and_si128(clear, _mm_loadu_si128(target));
    _mm_storeu_si128(target, _mm_or_si128(kept, _mm_andnot_si128(clear, source)));
}
#endif

// Each opaque source pixel replaces the destination's; the clear ones leave it. Copying a pixel twice
// changes nothing, so a row's last four pixels may overlap the four before them.
void CopyOpaqueRow(QRgb* to, const QRgb* from, int count) {
#ifdef __SSE2__
    if (count >= 4) {
        for (int i = 0; i + 4 <= count; i += 4)
            CopyOpaqueFour(to + i, from + i);
        // With a count of 10, the loop copies pixels 0 to 7 and this step 6 to 9. It needs at
        // least four pixels, or it would start before the row.
        if (count % 4 != 0)
            CopyOpaqueFour(to + count - 4, from + count - 4);
        return;
    }
#endif
    // Rows under four pixels come here, and every row in a build without SSE2.
    for (int i = 0; i < count; ++i)
        if (qAlpha(from[i]) != 0)
            to[i] = from[i];
}

// A block of rows, the strides in pixels.
void CopyOpaqueNarrow(QRgb* to, qsizetype toStride, const QRgb* from, qsizetype fromStride, int count,
                      int rows) {
    for (; rows > 0; --rows, to += toStride, from += fromStride)
        CopyOpaqueRow(to, from, count);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels on processors with the wider vector instructions, chosen when the program runs. Neither
// way branches on the pixels, whose pattern a processor cannot foretell at a sprite's edges.
__attribute__((target("avx2"))) inline __m256i ClearLanes(__m256i source) {
    return _mm256_cmpeq_epi32(_mm256_and_si256(source, _mm256_set1_epi32(static_cast<int>(0xff000000u))),
                              _mm256_setzero_si256());
}

// The store skips the clear pixels: the destination is never read.
__attribute__((target("avx2"))) inline void StoreOpaqueEight(QRgb* to, const QRgb* from) {
    const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    // The masked store writes the lanes whose top bit is set, so the clear mask is inverted first.
    _mm256_maskstore_epi32(reinterpret_cast<int*>(to),
                           _mm256_xor_si256(ClearLanes(source), _mm256_set1_epi32(-1)), source);
}

// The clear pixels take the destination's back.
__attribute__((target("avx2"))) inline void BlendOpaqueEight(QRgb* to, const QRgb* from) {
    const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    auto* target = reinterpret_cast<__m256i*>(to);
    // All eight pixels are written, the clear ones with the value just read from the destination.
    _mm256_storeu_si256(target, _mm256_blendv_epi8(source, _mm256_loadu_si256(target), ClearLanes(source)));
}

// A block of rows, the strides in pixels.
template <void (*Eight)(QRgb*, const QRgb*)>
__attribute__((target("avx2"))) void CopyOpaqueWide(QRgb* to, qsizetype toStride, const QRgb* from,
                                                    qsizetype fromStride, int count, int rows) {
    // The tail step below starts at count - 8, which would lie before the row for a narrower
    // block.
    if (count < 8) {
        CopyOpaqueNarrow(to, toStride, from, fromStride, count, rows);
        return;
    }
    for (; rows > 0; --rows, to += toStride, from += fromStride) {
        for (int i = 0; i + 8 <= count; i += 8)
            Eight(to + i, from + i);
        // With a count of 21, the loop copies pixels 0 to 15 and this step 13 to 20.
        if (count % 8 != 0)
            Eight(to + count - 8, from + count - 8);
    }
}

using BlockCopy = void (*)(QRgb*, qsizetype, const QRgb*, qsizetype, int, int);

// The skipping store is the fastest where it is known to be quick; older processors of one maker take
// many steps for it, and blend instead.
BlockCopy ChooseBlockCopy() {
    // The choice is made while static objects are initialised, possibly before the processor data
    // the checks read has been set up.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2"))
        return CopyOpaqueNarrow;
    if (__builtin_cpu_is("amd") && !__builtin_cpu_supports("avx512f"))
        return CopyOpaqueWide<BlendOpaqueEight>;
    return CopyOpaqueWide<StoreOpaqueEight>;
}

const BlockCopy CopyOpaque = ChooseBlockCopy();
#else
constexpr auto CopyOpaque = CopyOpaqueNarrow;
#endif

} // namespace

// True means the sprite is dealt with, even if no pixel was visible; false means nothing was drawn
// and the caller must use the painter.
bool MapDraw::CopySprite(QPainter& dc, int left, int top, const QImage& sprite, const QRect& from) const {
    TRACE_OP(4, "MapDraw::CopySprite");
    // The direct clip is empty when the clip in force is not a single rectangle, as with a
    // hexagon, so the painter handles those. The source must lie wholly inside the sprite because
    // the copy reads rows without checking bounds.
    if (&dc != direct.dc || direct.clip.isEmpty() || sprite.format() != QImage::Format_ARGB32_Premultiplied ||
        from.isEmpty() || !sprite.rect().contains(from) ||
        dc.compositionMode() != QPainter::CompositionMode_SourceOver || dc.opacity() != 1.0)
        return false;
    const QTransform& moved = dc.deviceTransform();
    const int dx = static_cast<int>(moved.dx());
    const int dy = static_cast<int>(moved.dy());
    // Only a shift by whole pixels can be copied; the comparison with the truncated values turns
    // away fractions.
    if (moved.type() > QTransform::TxTranslate || dx != moved.dx() || dy != moved.dy())
        return false;
    const QPoint corner(left + dx, top + dy);
    // The direct clip never reaches past the back buffer, so this cut also keeps the writes inside
    // it.
    const QRect target = QRect(corner, from.size()) & direct.clip;
    if (target.isEmpty())
        return true;
    // What the clip cuts off at the left or top is skipped in the source too: with the corner at x
    // = -3, a clip from 0 and a source from 40, reading starts at 43.
    const QPoint first = from.topLeft() + target.topLeft() - corner;
    const qsizetype fromStride = sprite.bytesPerLine() / qsizetype{sizeof(QRgb)};
    // The buffer is a window onto the larger store, so its row step is the store's and exceeds its
    // own width.
    const qsizetype toStride = direct.bytesPerLine / qsizetype{sizeof(QRgb)};
    CopyOpaque(reinterpret_cast<QRgb*>(direct.bits) + target.top() * toStride + target.left(), toStride,
               reinterpret_cast<const QRgb*>(sprite.constBits()) + first.y() * fromStride + first.x(),
               fromStride, target.width(), target.height());
    return true;
}

// The sprite is centred on cx, cy; size and source position are given in normal-scale pixels. A
// cell 64 wide at sx 128 is read as 32 at 64 from the half-size sheet and as 128 at 256 from the
// double-size one. A missing sheet draws nothing.
void MapDraw::DrawSprite(QPainter& dc, const SheetSet& set, int cx, int cy, int w, int h, int sx,
                         int sy) const {
    TRACE_OP(4, "MapDraw::DrawSprite");
    const XCBitmap* picture = nullptr;
    if (viewMode == 0 || viewMode == 3) {
        picture = set.At(media::Scale50);
        w /= 2;
        h /= 2;
        sx /= 2;
        sy /= 2;
    } else if (viewMode == 2 && !set.At(media::Scale200)) {
        // Without a double-size sheet the normal cell is stretched to twice its size; the corner
        // at cx - w keeps it centred.
        if (const XCBitmap* normal = set.At(media::Scale100))
            normal->StretchTransparent(dc, QRect(cx - w, cy - h, 2 * w, 2 * h), QRect(sx, sy, w, h));
        return;
    } else if (viewMode == 2) {
        picture = set.At(media::Scale200);
        w *= 2;
        h *= 2;
        sx *= 2;
        sy *= 2;
    } else {
        picture = set.At(media::Scale100);
    }
    // The redraw keeps the painter's default source-over blending, so the sprite needs no transparent
    // blit's saving and restoring of the painter state, which costs more than the blit.
    if (picture && !CopySprite(dc, cx - w / 2, cy - h / 2, picture->Image(), QRect(sx, sy, w, h)))
        dc.drawImage(QPoint(cx - w / 2, cy - h / 2), picture->Image(), QRect(sx, sy, w, h));
}

void MapDraw::LoadBitmaps() {
    TRACE_OP(1, "MapDraw::LoadBitmaps");
    // Every set is emptied before the first file is read, so bitmap pointers taken from a set
    // earlier must not be used afterwards.
    for (SheetSet& set : sheets)
        set = SheetSet();
    shadeStamps = {};
    for (const SheetName& entry : LoadOrder)
        LoadSet(entry.sheet, entry.name, entry.withDoubled);
    LoadConditions();
}

void MapDraw::LoadConditions() {
    TRACE_OP(1, "MapDraw::LoadConditions");
    // The terrain names are indexed by the mapped condition, while the tree name is looked up from
    // the ground condition itself.
    const size_t condition = static_cast<size_t>(media::SheetConditionOf(groundCondition));
    LoadSet(Terrain2D, media::Terrain2DNames[condition], true);
    LoadSet(Terrain3D, media::Terrain3DNames[condition], false);
    LoadSet(Trees3D, media::Trees3DName(groundCondition), false);
}

void MapDraw::LoadSet(Sheet sheet, const char* name, bool withDoubled) {
    SheetSet& set = sheets[static_cast<size_t>(sheet)];
    for (int scale : {media::Scale100, media::Scale50, media::Scale200}) {
        if (scale == media::Scale200 && !withDoubled) {
            set.scales[media::Scale200].reset();
            continue;
        }
        // The old bitmap goes even when the new file can't be loaded; the scale is then null,
        // which DrawSprite copes with.
        set.scales[static_cast<size_t>(scale)] =
            LoadSheet(std::string(name) + media::ScaleSuffix[static_cast<size_t>(scale)] + ".bmp");
    }
}

// Returns null when no file is found or the bitmap comes out null, so callers must allow for a
// missing sheet.
std::unique_ptr<XCBitmap> MapDraw::LoadSheet(const std::string& fileName) const {
    TRACE_OP(2, "MapDraw::LoadSheet");
    const std::string folder = std::string(media::MapFolder) + "\\";
    std::string path;
    if (engine->region == RegionTropical || engine->region == RegionDesert) {
        path = qx::ResolvePath(folder + RegionName(engine->region) + "\\" + fileName);
        if (!FileExists(path.c_str()))
            path.clear();
    }
    // The path is empty for a region without a folder of its own and for a sheet its folder lacks,
    // so a regional folder needs only the sheets that differ.
    if (path.empty())
        path = qx::ResolvePath(folder + fileName);
    if (!FileExists(path.c_str()))
        return nullptr;
    auto picture = std::make_unique<XCBitmap>(DibFile(path.c_str()));
    // The move is needed: inside a conditional expression a local unique_ptr is not moved by
    // itself.
    return picture->IsNull() ? nullptr : std::move(picture);
}

void MapDraw::LoadSymbolSheets() {
    TRACE_OP(1, "MapDraw::LoadSymbolSheets");
    symbolsLarge = LoadSheet("2DSymbolsLg.bmp");
    symbolsSmall = LoadSheet("2DSymbolsSm.bmp");
    symbolsMagnified = LoadSheet("2DSymbolsMag.bmp");
    // A plain pointer that owns nothing: it holds only as long as symbolsLarge keeps this bitmap,
    // and is null if the sheet is missing.
    SharedSymbolSheet = symbolsLarge.get();
}

// Gives column and row, counted along the rows, whereas SymbolCellOrigin gives pixels.
QPoint MapDraw::PieceCell(int index) {
    return QPoint(index % media::PieceColumns, index / media::PieceColumns);
}

int MapDraw::PieceIndex(int directionSet) {
    return media::PieceIndex(directionSet);
}

int MapDraw::SheetHash(int x, int y, int n) {
    return media::SheetHash(x, y, n);
}

QPoint MapDraw::SymbolCellOrigin(int index) const {
    const int size = SymbolCellSize();
    return QPoint(size * (index % media::SymbolColumns), size * (index / media::SymbolColumns));
}

int MapDraw::SymbolCellSize() const {
    return viewMode == 3 ? media::SymbolCell3DSmall : media::SymbolCell;
}

// May return null. Mode 2 falls back to the large sheet when there is no magnified one.
const XCBitmap* MapDraw::SymbolSheet() const {
    switch (viewMode) {
    case 0:
        return symbolsSmall.get();
    case 2:
        return symbolsMagnified ? symbolsMagnified.get() : symbolsLarge.get();
    case 3:
        return SheetOf(Symbols3D).At(media::Scale50);
    case 4:
        return SheetOf(Symbols3D).At(media::Scale100);
    default:
        return symbolsLarge.get();
    }
}

int MapDraw::TileOffsetY() const {
    return viewMode == 3 ? 5 : 10;
}

// Halves towards zero, so 7 gives 3. Mode 2 returns the value unchanged, although DrawSprite
// doubles its sizes there.
int MapDraw::ZoomScaled(int value) const {
    return viewMode == 0 || viewMode == 3 ? value / 2 : value;
}
