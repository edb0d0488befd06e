// The bitmap reader (DibFile::Read) over any bytes, from a stream that can tell its length and from one
// that cannot (a pipe): a picture taken converts to an image of its size, draws and becomes a sprite; a
// refused one leaves the picture read before as it was.
#include "xmfc/DibFile.h"
#include "xmfc/Gdi.h"
#include "xmfc/XCBitmap.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// A stream that cannot tell its position or length.
class PipeBuffer : public std::streambuf {
public:
    explicit PipeBuffer(std::string& bytes) { setg(bytes.data(), bytes.data(), bytes.data() + bytes.size()); }
};

// A 2 by 1 picture of 24 bits: the one read before each input.
std::string SmallPicture() {
    std::string file = "BM";
    const auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(62, 4), put(0, 4), put(54, 4);
    put(40, 4), put(2, 4), put(1, 4), put(1, 2), put(24, 2), put(0, 4), put(8, 4), put(0, 4), put(0, 4),
        put(0, 4), put(0, 4);
    file.append("\x01\x02\x03\x04\x05\x06\x00\x00", 8);
    return file;
}

void Use(const DibFile& dib) {
    if (dib.Width() <= 0 || dib.Height() <= 0 || dib.RowSize() < (dib.Width() * dib.BitCount() + 7) / 8)
        std::abort();
    const QImage image = CreateDdbFromDib(dib);
    if (image.size() != QSize(dib.Width(), dib.Height()))
        std::abort();
    QImage target(16, 16, QImage::Format_ARGB32);
    QPainter dc(&target);
    DrawDib(dc, QRect(0, 0, 16, 16), QPoint(dib.Width() / 2, dib.Height() / 2), dib);
    StretchDib(dc, QRect(0, 0, 16, 16), QRect(0, 0, dib.Width(), dib.Height()), dib, SRCCOPY);
    const XCBitmap sprite(dib);
    if (sprite.Width() != dib.Width())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)application;

    std::string bytes(reinterpret_cast<const char*>(data), size);
    DibFile dib;
    std::istringstream before(SmallPicture());
    if (!dib.Read(before))
        std::abort();
    std::istringstream in(bytes);
    if (dib.Read(in))
        Use(dib);
    else if (dib.Width() != 2 || dib.Height() != 1 || dib.Bits()[3] != 4)
        std::abort();

    PipeBuffer buffer(bytes);
    std::istream pipe(&buffer);
    DibFile piped;
    if (piped.Read(pipe))
        Use(piped);
    return 0;
}
