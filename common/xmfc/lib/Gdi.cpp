/*
 * Drawing helpers over Qt: bitmaps read by DibFile become images, images are copied or stretched
 * with a raster operation, and fonts and pens are made from numeric descriptions. DrawDib and
 * StretchDib convert the bitmap at each call and then go through BlitRect and StretchBlit. Font
 * requests pass through FontFace, which swaps known face names for installed ones.
 */
#include "xmfc/Gdi.h"

#include "Logging.h"
#include "xmfc/DibFile.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace {

// SRCCOPY leaves the switch and shares the plain copy below with any value not listed.
QPainter::CompositionMode ModeOf(RasterOp op) {
    switch (op) {
    case SRCAND:
        return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT:
        return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT:
        return QPainter::RasterOp_SourceXorDestination;
    case SRCCOPY:
        break;
    }
    return QPainter::CompositionMode_Source;
}

// The colour table padded to the depth's full size, so that no pixel value indexes past it.
QList<QRgb> ColourTable(const DibFile& dib) {
    QList<QRgb> table(DibColourCount(dib.BitCount()), qRgb(0, 0, 0));
    for (int i = 0; i < dib.ColourCount() && i < table.size(); ++i)
        table[i] = dib.ColourAt(i);
    return table;
}

// Four-bit rows have no image format of their own: each nibble becomes one byte.
QImage FromNibbles(const DibFile& dib) {
    QImage image(dib.Width(), dib.Height(), QImage::Format_Indexed8);
    image.setColorTable(ColourTable(dib));
    for (int y = 0; y < dib.Height(); ++y) {
        // The file stores the bottom row first, so row 0 of the image comes from the last stored
        // row.
        const uint8_t* row = dib.Bits() + static_cast<size_t>(dib.Height() - 1 - y) * dib.RowSize();
        uchar* to = image.scanLine(y);
        // The left pixel of a pair is in the high half: pixel 4 is the high half of byte 2 and
        // pixel 5 its low half.
        for (int x = 0; x < dib.Width(); ++x)
            to[x] = static_cast<uchar>(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
    }
    return image;
}

QImage FromRows(const DibFile& dib) {
    // Four bits never get here, as CreateDdbFromDib sends them to FromNibbles, so the last case is
    // one bit. The 24-bit format is blue first, as the file stores it.
    const QImage::Format format = dib.BitCount() == 24  ? QImage::Format_BGR888
                                  : dib.BitCount() == 8 ? QImage::Format_Indexed8
                                                        : QImage::Format_Mono;
    // This image borrows the file's rows instead of copying them, so dib must live while it is
    // used. The row size is passed because the rows are padded.
    QImage rows(dib.Bits(), dib.Width(), dib.Height(), dib.RowSize(), format);
    if (dib.BitCount() != 24)
        rows.setColorTable(ColourTable(dib));
    return rows.mirrored(false, true);
}

// A requested face and its replacements, the preferred one first.
struct FaceChoice {
    const char* face;
    std::array<const char*, 2> installed;
};

constexpr FaceChoice Faces[] = {
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Arial Narrow", {"Liberation Sans Narrow", "DejaVu Sans Condensed"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    {"MS Shell Dlg", {"Liberation Sans", "DejaVu Sans"}},
    {"MS Shell Dlg 2", {"Liberation Sans", "DejaVu Sans"}},
    {"Small Font", {"Liberation Sans", "DejaVu Sans"}},
    {"Small Fonts", {"Liberation Sans", "DejaVu Sans"}},
    {"Tahoma", {"Liberation Sans", "DejaVu Sans"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
};

QFont::StyleHint HintOf(int pitchAndFamily) {
    // The high four bits choose the family and NewFont reads the low two for the pitch: 0x31 gives
    // TypeWriter and a fixed pitch.
    switch (pitchAndFamily & 0xF0) {
    case 0x10:
        return QFont::Serif;
    case 0x20:
        return QFont::SansSerif;
    case 0x30:
        return QFont::TypeWriter;
    case 0x40:
        return QFont::Cursive;
    case 0x50:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

} // namespace

int BitmapHeight(const QImage& bitmap) {
    TRACE_OP(4, "BitmapHeight");
    return bitmap.isNull() ? 0 : bitmap.height();
}

int BitmapWidth(const QImage& bitmap) {
    TRACE_OP(4, "BitmapWidth");
    return bitmap.isNull() ? 0 : bitmap.width();
}

// Called for every sprite of every redraw, so it writes no trace.
void BlitRect(QPainter& dc, const QRect& dest, const QImage& source, const QPoint& from, RasterOp op) {
    // The copy is not scaled, so the source area has the size of the destination.
    const QRect area(from, dest.size());
    // Saved and restored so that the raster operation does not stay on for the caller's later
    // drawing.
    dc.save();
    dc.setCompositionMode(ModeOf(op));
    // When a surface is drawn onto itself, the area is copied first; otherwise overlapping pixels
    // could be overwritten before they are read.
    if (dc.device() == &source)
        dc.drawImage(dest.topLeft(), source.copy(area));
    else
        dc.drawImage(dest.topLeft(), source, area);
    dc.restore();
}

QImage CreateDdbFromDib(const DibFile& dib) {
    TRACE_OP(4, "CreateDdbFromDib");
    // An empty bitmap gives a null image, for which BitmapWidth and BitmapHeight return 0. The
    // product is taken in 64 bits so that it cannot overflow.
    if (dib.IsEmpty() || int64_t{dib.Width()} * dib.Height() > DibFile::MaxPixels)
        return QImage();
    const QImage image = dib.BitCount() == 4 ? FromNibbles(dib) : FromRows(dib);
    return image.convertToFormat(OpaqueFormat);
}

// The two special results differ: 0 is a depth that needs no colour table, -1 a depth that is not
// supported. DibFile refuses a file on -1, so ColourTable can use the result as a size.
int DibColourCount(int bitCount) {
    TRACE_OP(4, "DibColourCount");
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    case 24:
        return 0;
    default:
        return -1;
    }
}

void DrawDib(QPainter& dc, const QRect& dest, const QPoint& from, const DibFile& dib) {
    TRACE_OP(4, "DrawDib");
    BlitRect(dc, dest, CreateDdbFromDib(dib), from, SRCCOPY);
}

QString FontFace(const char* face) {
    TRACE_OP(1, "FontFace");
    // The answers are kept for the life of the program, so the font database is asked once for a
    // name; a font installed later does not change a known answer.
    static std::map<std::string, QString> chosen;
    const std::string key = face ? face : "";
    if (const auto known = chosen.find(key); known != chosen.end())
        return known->second;
    // The requested name stands when it is not in the table or when neither replacement is
    // installed.
    QString result = QString::fromStdString(key);
    for (const FaceChoice& choice : Faces) {
        if (key != choice.face)
            continue;
        for (const char* installed : choice.installed) {
            if (QFontDatabase::hasFamily(installed)) {
                result = installed;
                break;
            }
        }
    }
    chosen[key] = result;
    return result;
}

int FullScale(int, int, int) {
    TRACE_OP(1, "FullScale");
    return 100;
}

bool IsHighDpiScreen() {
    TRACE_OP(1, "IsHighDpiScreen");
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchY() > 96;
}

bool IsReadOnly(const char* path) {
    TRACE_OP(1, "IsReadOnly");
    const QFileInfo info(QString::fromLocal8Bit(path ? path : ""));
    // A missing file counts as read-only too.
    return !info.exists() || !info.isWritable();
}

std::unique_ptr<QFont> NewFont(const char* face, int height, int width, int escapement, int orientation,
                               int weight, int pitchAndFamily, bool italic, bool underline, bool strikeOut,
                               int charSet, int outPrecision, int clipPrecision, int quality) {
    TRACE_OP(1, "NewFont");
    auto font = std::make_unique<QFont>(FontFace(face));
    // A cell height holds the character height and the internal leading, about a tenth of it.
    if (height < 0)
        font->setPixelSize(-height);
    else if (height > 0)
        font->setPixelSize(std::max(1, height * 9 / 10));
    // Zero or less asks for the normal weight; other values are brought into 100 to 900 before the
    // cast.
    font->setWeight(weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font->setItalic(italic);
    font->setUnderline(underline);
    font->setStrikeOut(strikeOut);
    // The hint guides Qt's choice when the face itself is not found.
    font->setStyleHint(HintOf(pitchAndFamily), quality == 3 ? QFont::NoAntialias : QFont::PreferDefault);
    font->setFixedPitch((pitchAndFamily & 0x3) == 1);
    return font;
}

std::unique_ptr<QPen> NewPen(Qt::PenStyle style, int width, const QColor& colour) {
    TRACE_OP(1, "NewPen");
    return std::make_unique<QPen>(QBrush(colour), width, style);
}

// A percentage in whole numbers, rounded toward zero. A divisor c wins over the pair: c = 4 gives
// 25 whatever a and b are. With c = 0, a = 3 and b = 4 give 75, and with b = 0 too the result is
// 100.
int RatioScale(int a, int b, int c) {
    TRACE_OP(1, "RatioScale");
    if (c != 0)
        return 100 / c;
    if (b != 0)
        return static_cast<int>(int64_t{a} * 100 / b);
    return 100;
}

// Called for every stretched sprite of a redraw, so it writes no trace.
void StretchBlit(QPainter& dc, const QRect& dest, const QImage& source, const QRect& from, RasterOp op) {
    dc.save();
    dc.setCompositionMode(ModeOf(op));
    // Drawing onto the source itself needs a copy, as in BlitRect.
    if (dc.device() == &source)
        dc.drawImage(dest, source.copy(from));
    else
        dc.drawImage(dest, source, from);
    dc.restore();
}

void StretchDib(QPainter& dc, const QRect& dest, const QRect& from, const DibFile& dib, RasterOp op) {
    TRACE_OP(1, "StretchDib");
    StretchBlit(dc, dest, CreateDdbFromDib(dib), from, op);
}

// Asked by every saved background, so it writes no trace.
const QImage* SurfaceOf(const QPainter& dc) {
    QPaintDevice* device = dc.device();
    // The device type is checked before the cast, as a painter may also draw on a widget or a
    // printer. Callers must expect null for those and for a painter that is not active.
    return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
}
