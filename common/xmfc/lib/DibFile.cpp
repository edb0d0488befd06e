/*
 * Reads an uncompressed bitmap of 1, 4, 8 or 24 bits a pixel into memory. The constructor opens
 * the file and Read takes it front to back: file header, info header, colour table, pixel rows.
 * The members are filled at the very end of Read, so a read that fails part way leaves the object
 * as it was.
 */
#include "xmfc/DibFile.h"

#include "Logging.h"
#include "xmfc/Gdi.h"

#include <fstream>
#include <istream>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
// Longer info headers (later versions of the format) are accepted by skipping what follows the first 40
// bytes.
constexpr uint32_t MaxInfoHeaderSize = 1024;

// The low byte comes first whatever the machine's own byte order: 0x28 0x01 gives 0x0128.
uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t DoubleWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadBytes(std::istream& in, uint8_t* to, std::streamsize count) {
    return count == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(to), count));
}

// The bytes left in a stream that can tell; -1 when it cannot.
int64_t BytesLeft(std::istream& in) {
    const std::streampos here = in.tellg();
    if (here < 0 || !in.seekg(0, std::ios::end))
        return -1;
    const std::streampos end = in.tellg();
    in.seekg(here);
    return end < 0 ? -1 : static_cast<int64_t>(end - here);
}

// Reads and drops the bytes in pieces, so the stream need not be able to seek: 5000 goes as 4096
// and 904. A count of zero or less skips nothing.
bool Skip(std::istream& in, int64_t count) {
    for (; count > 0; count -= 4096) {
        uint8_t scrap[4096];
        if (!ReadBytes(in, scrap, count < 4096 ? count : 4096))
            return false;
    }
    return true;
}

DibInfoHeader DecodeInfo(const uint8_t* p) {
    DibInfoHeader info;
    info.size = DoubleWord(p);
    info.width = static_cast<int32_t>(DoubleWord(p + 4));
    info.height = static_cast<int32_t>(DoubleWord(p + 8));
    info.planes = Word(p + 12);
    info.bitCount = Word(p + 14);
    info.compression = DoubleWord(p + 16);
    info.sizeImage = DoubleWord(p + 20);
    info.xPelsPerMeter = static_cast<int32_t>(DoubleWord(p + 24));
    info.yPelsPerMeter = static_cast<int32_t>(DoubleWord(p + 28));
    info.clrUsed = DoubleWord(p + 32);
    info.clrImportant = DoubleWord(p + 36);
    return info;
}

// A header this reader can take: one plane, no compression, a known depth, a sane size.
bool Acceptable(const DibInfoHeader& info) {
    // A negative height, which marks rows stored top down, is refused, as the drawing code takes
    // the first stored row as the bottom one.
    return info.size >= InfoHeaderSize && info.size <= MaxInfoHeaderSize && info.planes == 1 &&
           info.compression == 0 && DibColourCount(info.bitCount) >= 0 && info.width > 0 && info.height > 0 &&
           info.width <= DibFile::MaxSide && info.height <= DibFile::MaxSide &&
           int64_t{info.width} * info.height <= DibFile::MaxPixels;
}

} // namespace

DibFile::DibFile(const char* path) {
    TRACE_OP(4, "DibFile::DibFile");
    if (!path)
        return;
    std::ifstream in(path, std::ios::binary);
    if (in.is_open() && !Read(in))
        LOG_AT(LOG_ENGINE, false, WARNING, ID_DATA, "DibFile::DibFile", "%s data read error", path);
}

uint32_t DibFile::ColourAt(int i) const {
    if (i < 0 || i >= ColourCount())
        return 0xFF000000u;
    // An entry is stored blue, green, red and a fourth byte that is ignored; the result is opaque,
    // with red above green above blue.
    const uint8_t* entry = colours_.data() + 4 * i;
    return 0xFF000000u | (static_cast<uint32_t>(entry[2]) << 16) | (static_cast<uint32_t>(entry[1]) << 8) |
           entry[0];
}

bool DibFile::Read(std::istream& in) {
    TRACE_OP(4, "DibFile::Read");
    uint8_t fileHeader[FileHeaderSize];
    if (!ReadBytes(in, fileHeader, FileHeaderSize) || Word(fileHeader) != 0x4D42)
        return false;
    const uint32_t offset = DoubleWord(fileHeader + 10);
    // The offset counts from the start of the file, the gap from the end of the file header. An
    // offset of 0 means that the pixels directly follow the colours.
    const int64_t gap = offset == 0 ? 0 : int64_t{offset} - FileHeaderSize;

    uint8_t infoBytes[InfoHeaderSize];
    if (!ReadBytes(in, infoBytes, InfoHeaderSize))
        return false;
    const DibInfoHeader info = DecodeInfo(infoBytes);
    if (!Acceptable(info) || !Skip(in, int64_t{info.size} - InfoHeaderSize))
        return false;

    // Every product below is of values already bounded above, in 64 bits.
    const int64_t rowSize = (int64_t{info.width} * info.bitCount + 31) / 32 * 4;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4
    // gives 16 bytes.
    const int64_t imageSize = rowSize * info.height;
    if (imageSize > MaxImageBytes)
        return false;

    const int limit = DibColourCount(info.bitCount);
    const int count = info.clrUsed == 0 || info.clrUsed > static_cast<uint32_t>(limit)
                          ? limit
                          : static_cast<int>(info.clrUsed);
    std::vector<uint8_t> colours(static_cast<size_t>(4 * count));
    if (!ReadBytes(in, colours.data(), 4 * count))
        return false;
    // With a 40-byte header and 256 colours this is 1064, the gap of an offset of 1078, so nothing
    // is skipped.
    const int64_t before = int64_t{info.size} + 4 * count;
    if (gap > before && !Skip(in, gap - before))
        return false;

    // Checked before the buffer is allocated, so a short file that claims a large picture costs no
    // memory. When the length is unknown, the read below finds the shortage.
    const int64_t left = BytesLeft(in);
    if (left >= 0 && left < imageSize)
        return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(imageSize));
    if (!ReadBytes(in, pixels.data(), imageSize))
        return false;

    info_ = info;
    colours_ = std::move(colours);
    pixels_ = std::move(pixels);
    rowSize_ = static_cast<int>(rowSize);
    return true;
}
