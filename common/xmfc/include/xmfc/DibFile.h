#pragma once
// A Windows bitmap file read into memory: the info header, the colour table and the pixel rows.
// Only uncompressed one-plane files of 1, 4, 8 or 24 bits per pixel with a positive height
// (rows stored bottom-up, each padded to 4 bytes) are taken; anything else leaves the object empty.
#include <cstdint>
#include <iosfwd>
#include <vector>

// The info header as the file stores it (the first 40 bytes of longer headers).
struct DibInfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

class DibFile {
public:
    // The largest picture taken, in bytes of pixel rows; a larger one is refused as absurd.
    static constexpr int64_t MaxImageBytes = int64_t{1} << 28;
    // The largest width or height taken.
    static constexpr int32_t MaxSide = 32767;
    // The most pixels taken: a picture is decoded at 4 bytes a pixel, however few bits the file stores.
    static constexpr int64_t MaxPixels = int64_t{1} << 26;

    DibFile() = default;
    explicit DibFile(const char* path);

    // Reads a whole file from its first byte; on any failure returns false and leaves the object unchanged.
    bool Read(std::istream& in);

    const uint8_t* Bits() const { return pixels_.data(); }
    int BitCount() const { return info_.bitCount; }
    int ColourCount() const { return static_cast<int>(colours_.size() / 4); }
    // Colour-table entry i as 0xAARRGGBB with alpha 255.
    uint32_t ColourAt(int i) const;
    int Height() const { return info_.height; }
    const DibInfoHeader& Info() const { return info_; }
    bool IsEmpty() const { return pixels_.empty(); }
    // Bytes per stored pixel row, padding included.
    int RowSize() const { return rowSize_; }
    int Width() const { return info_.width; }

private:
    DibInfoHeader info_;
    std::vector<uint8_t> colours_; // 4 bytes per entry: blue, green, red, reserved
    std::vector<uint8_t> pixels_;  // rows bottom-up
    int rowSize_ = 0;
};
