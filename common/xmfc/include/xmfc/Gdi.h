#pragma once
// The drawing helpers every program shares: copies between surfaces, bitmap files turned into images,
// fonts and pens on the heap and a few questions about the screen and files.
// A "dc" is a QPainter open on the target surface; rectangles are QRects (left, top, width, height).
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <memory>

class DibFile;

// How a copy combines source and destination pixels.
enum RasterOp {
    SRCCOPY,   // the source replaces the destination
    SRCAND,    // source AND destination
    SRCPAINT,  // source OR destination
    SRCINVERT, // source XOR destination
};

// Back buffers and saved backgrounds are opaque; sprite sheets carry alpha for their transparent colour.
constexpr QImage::Format OpaqueFormat = QImage::Format_RGB32;
constexpr QImage::Format SpriteFormat = QImage::Format_ARGB32_Premultiplied;

// Copies the area of source at from, of dest's size, into dest. The source may be the image the dc paints on.
void BlitRect(QPainter& dc, const QRect& dest, const QImage& source, const QPoint& from, RasterOp op);
void StretchBlit(QPainter& dc, const QRect& dest, const QImage& source, const QRect& from, RasterOp op);
// Draws the part of the picture at from (its top-left origin) into dest, unscaled.
void DrawDib(QPainter& dc, const QRect& dest, const QPoint& from, const DibFile& dib);
void StretchDib(QPainter& dc, const QRect& dest, const QRect& from, const DibFile& dib, RasterOp op);
// The picture as an opaque image; a null image for an empty DibFile.
QImage CreateDdbFromDib(const DibFile& dib);
// 2, 16 and 256 for 1, 4 and 8 bits, 0 for 24 bits, -1 for any depth a DibFile does not take.
int DibColourCount(int bitCount);
int BitmapWidth(const QImage& bitmap);
int BitmapHeight(const QImage& bitmap);
// The image of the surface a dc paints on, null when it paints on something else (a window).
const QImage* SurfaceOf(const QPainter& dc);

// A font by the data's face name, which maps to an installed face ("Arial" and "MS Sans Serif" to a
// sans-serif face, "Times New Roman" to a serif one). A negative height is the character height in
// pixels, a positive one the cell height; weight 0 is normal. Width, escapement, orientation, character
// set and the precisions have no equivalent and are not used: a rotated text rotates the painter.
std::unique_ptr<QFont> NewFont(const char* face, int height, int width, int escapement, int orientation,
                               int weight, int pitchAndFamily, bool italic, bool underline, bool strikeOut,
                               int charSet, int outPrecision, int clipPrecision, int quality);
std::unique_ptr<QPen> NewPen(Qt::PenStyle style, int width, const QColor& colour);
// The installed face that stands in for a face the data names.
QString FontFace(const char* face);

// True when the screen has more than 96 pixels per logical inch vertically.
bool IsHighDpiScreen();
// True when the file or folder cannot be written, or does not exist.
bool IsReadOnly(const char* path);

// The tool bar's scale callbacks: always 100; and 100 / c, else a x 100 / b, else 100.
int FullScale(int a, int b, int c);
int RatioScale(int a, int b, int c);
