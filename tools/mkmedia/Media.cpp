/*
 * Turns drawings into keyed or plain bitmaps on disk, and supplies the repeatable numbers, hex
 * outlines and colours that drawing needs. A picture starts in NewCanvas with real alpha, goes
 * through Flatten, which settles each pixel as opaque, and then WriteBmp stores its colours
 * without alpha. WriteBmp reads rows as 32-bit pixels, so an image in another format must be
 * converted first. The functions share no state; only an Rng object carries some from call to
 * call.
 */
#include "Media.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

// The top 53 bits, scaled by 2 to the power -53, give a value from 0 up to but not including 1, so
// Int(n) stays below a positive n.
double Rng::Next() {
    state_ += 0x9e3779b97f4a7c15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

uint64_t Seed(const std::string& text, int a, int b, int c) {
    uint64_t h = 1469598103934665603ull;
    // Reading the text as unsigned bytes keeps the seed the same whether plain char is signed or
    // not.
    for (unsigned char ch : text)
        h = (h ^ ch) * 1099511628211ull;
    for (int v : {a, b, c})
        h = (h ^ static_cast<uint64_t>(static_cast<uint32_t>(v))) * 1099511628211ull;
    return h;
}

// Pass k as zero or more; values past 5 wrap. The bottom lies at H - h2 rather than h2 so that an
// odd height is kept whole: H 15 with h2 7 spans -7 to 8.
QPointF HexGeo::Vertex(int k) const {
    switch (k % 6) {
    case 0:
        return {-Q, -h2};
    case 1:
        return {Q, -h2};
    case 2:
        return {W - Q, 0};
    case 3:
        return {Q, H - h2};
    case 4:
        return {-Q, H - h2};
    default:
        return {Q - W, 0};
    }
}

// The wrap in Vertex closes the ring: side 5 lies between vertices 5 and 0.
QPointF HexGeo::SideMid(int d) const {
    return (Vertex(d) + Vertex(d + 1)) / 2;
}

QPolygonF HexGeo::Hexagon(double grow) const {
    QPolygonF poly;
    for (int k = 0; k < 6; ++k) {
        QPointF v = Vertex(k);
        const double len = std::hypot(v.x(), v.y());
        // Moves the vertex along its ray from the centre by grow pixels, inwards if negative; a
        // vertex on the centre has no direction and would divide by zero.
        if (len > 0)
            v += v / len * grow;
        poly << v;
    }
    return poly;
}

HexGeo Geo2D(int scale) {
    switch (scale) {
    case media::Scale50:
        return {13, 15, 8, 7, 4};
    case media::Scale200:
        return {52, 60, 30, 26, 16};
    default:
        return {26, 30, 15, 13, 8};
    }
}

HexGeo Geo3D(int scale) {
    return scale == media::Scale50 ? HexGeo{38, 21, 10, 19, 13} : HexGeo{76, 43, 21, 38, 26};
}

QImage NewCanvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Flatten(const QImage& argb, bool keyed) {
    // Undoes the premultiplied alpha, since the blend below multiplies by alpha itself.
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = in[x];
            // A keyed picture has no partial cover: alpha 127 becomes background, 128 becomes
            // fully opaque.
            if (keyed && qAlpha(p) < 128) {
                to[x] = qRgb(255, 0, 255);
                continue;
            }
            QRgb c = qRgb(qRed(p), qGreen(p), qBlue(p));
            if (!keyed && qAlpha(p) < 255) {
                // Blends over white: red 100 at alpha 128 gives 50 + 127 = 177.
                const int a = qAlpha(p);
                c = qRgb(qRed(p) * a / 255 + 255 - a, qGreen(p) * a / 255 + 255 - a,
                         qBlue(p) * a / 255 + 255 - a);
            }
            // A drawn pixel that happens to match the key is shifted by one step of red, or it
            // would count as background.
            if ((c & 0xffffffu) == media::KeyColour)
                c = qRgb(254, 0, 255);
            to[x] = c;
        }
    }
    if (keyed && out.width() > 0 && out.height() > 0)
        out.setPixel(0, 0, qRgb(255, 0, 255));
    return out;
}

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

} // namespace

bool WriteBmp(const std::string& path, const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    // Rows are padded to a multiple of four bytes: 18 pixels take 54 bytes, stored as 56.
    const uint32_t rowSize = static_cast<uint32_t>((w * 3 + 3) / 4 * 4);
    const uint32_t imageSize = rowSize * static_cast<uint32_t>(h);
    std::vector<uint8_t> b;
    b.reserve(54 + imageSize);
    Put16(b, 0x4d42);
    Put32(b, 54 + imageSize);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(h));
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, imageSize);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    // A positive height in the header means that the bottom row comes first.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            b.push_back(static_cast<uint8_t>(qBlue(row[x])));
            b.push_back(static_cast<uint8_t>(qGreen(row[x])));
            b.push_back(static_cast<uint8_t>(qRed(row[x])));
        }
        for (uint32_t p = static_cast<uint32_t>(w) * 3; p < rowSize; ++p)
            b.push_back(0);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

void MakeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Alpha is kept. The clamps hold Mix's t within 0 to 1: 1.3 goes 30 % towards white, 2 or more is
// white, 0 or less is black.
QColor Shade(const QColor& c, double f) {
    if (f >= 1)
        return Mix(c, QColor(255, 255, 255, c.alpha()), std::min(1.0, f - 1));
    return Mix(QColor(0, 0, 0, c.alpha()), c, std::max(0.0, f));
}
