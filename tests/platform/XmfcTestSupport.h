#pragma once
// What the window-framework tests share: one application object for the whole test binary, logging
// kept out of the repository, and small bitmap and wave files written into a temporary folder.
#include "Logging.h"
#include "PlatformTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace xmfctest {

inline void EnsureApplication() {
    qx::_test_mode = true;
    platformtest::EnsureApplication();
}

// Runs the event loop until the widget is hidden (or a deadline only a stuck test reaches).
inline bool Closes(QWidget& widget) {
    return platformtest::RunUntil([&widget] { return !widget.isVisible(); });
}

inline void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A base for fixtures whose members are widgets: it makes the application before them.
struct WithApplication {
    WithApplication() { EnsureApplication(); }
};

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline void PutText(std::vector<uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + std::char_traits<char>::length(text));
}

inline std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::vector<uint8_t>& bytes) {
    const std::string path = QDir(dir.path()).filePath(name).toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A Windows bitmap file; fields can be spoilt one at a time to show a fault.
struct BmpLayout {
    int32_t width = 4;
    int32_t height = 3;
    uint16_t bitCount = 8;
    uint16_t planes = 1;
    uint32_t compression = 0;
    uint32_t clrUsed = 0;
    uint32_t colours = 256; // colour-table entries written
    uint32_t extraGap = 0;  // bytes between the colour table and the pixel rows
    uint32_t headerSize = 40;
    const char* magic = "BM";
    std::vector<uint32_t> table;   // 0x00RRGGBB entries; missing ones are grey levels
    std::vector<uint8_t> rows;     // pixel rows as stored (bottom-up, padded); zeros when empty
    int64_t rowBytesOverride = -1; // pixel bytes written when >= 0
};

inline std::vector<uint8_t> BmpBytes(const BmpLayout& layout) {
    const int64_t rowSize = (int64_t{layout.width} * layout.bitCount + 31) / 32 * 4;
    const int64_t height = layout.height < 0 ? -int64_t{layout.height} : layout.height;
    const int64_t pixelBytes = layout.rowBytesOverride >= 0 ? layout.rowBytesOverride : rowSize * height;
    const uint32_t offset = 14 + layout.headerSize + 4 * layout.colours + layout.extraGap;
    std::vector<uint8_t> out;
    PutText(out, layout.magic);
    Put32(out, static_cast<uint32_t>(offset + pixelBytes));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, layout.headerSize);
    Put32(out, static_cast<uint32_t>(layout.width));
    Put32(out, static_cast<uint32_t>(layout.height));
    Put16(out, layout.planes);
    Put16(out, layout.bitCount);
    Put32(out, layout.compression);
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, layout.clrUsed);
    Put32(out, 0);
    out.resize(out.size() + layout.headerSize - 40, 0);
    for (uint32_t i = 0; i < layout.colours; ++i) {
        const uint32_t rgb = i < layout.table.size() ? layout.table[i] : (i & 0xFF) * 0x010101u;
        out.push_back(static_cast<uint8_t>(rgb));
        out.push_back(static_cast<uint8_t>(rgb >> 8));
        out.push_back(static_cast<uint8_t>(rgb >> 16));
        out.push_back(0);
    }
    out.resize(out.size() + layout.extraGap, 0xEE);
    std::vector<uint8_t> rows = layout.rows;
    rows.resize(static_cast<size_t>(pixelBytes), 0);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// A RIFF WAVE file of PCM samples; each part can be spoilt or left out to show a fault.
struct WaveLayout {
    const char* riff = "RIFF";
    const char* form = "WAVE";
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 8;
    uint32_t fmtSize = 16;
    bool withFmt = true;
    bool withData = true;
    bool junkFirst = false;       // an odd-sized chunk before "fmt "
    std::vector<uint8_t> fmtTail; // bytes after the 16 PCM bytes (extra count and bytes)
    uint32_t samples = 100;       // bytes of samples written
    int64_t dataSizeClaim = -1;   // the data chunk's size field when >= 0
};

inline uint32_t BytesPerSecond(const WaveLayout& layout) {
    return layout.rate * layout.channels * layout.bits / 8;
}

inline std::vector<uint8_t> WaveBytes(const WaveLayout& layout) {
    std::vector<uint8_t> body;
    PutText(body, layout.form);
    if (layout.junkFirst) {
        PutText(body, "JUNK");
        Put32(body, 3);
        body.insert(body.end(), {1, 2, 3, 0});
    }
    if (layout.withFmt) {
        PutText(body, "fmt ");
        Put32(body, layout.fmtSize);
        const uint16_t block = static_cast<uint16_t>(layout.channels * layout.bits / 8);
        std::vector<uint8_t> fmt;
        Put16(fmt, layout.formatTag);
        Put16(fmt, layout.channels);
        Put32(fmt, layout.rate);
        Put32(fmt, layout.rate * block);
        Put16(fmt, block);
        Put16(fmt, layout.bits);
        fmt.insert(fmt.end(), layout.fmtTail.begin(), layout.fmtTail.end());
        fmt.resize(layout.fmtSize, 0);
        body.insert(body.end(), fmt.begin(), fmt.end());
    }
    if (layout.withData) {
        PutText(body, "data");
        Put32(body, layout.dataSizeClaim >= 0 ? static_cast<uint32_t>(layout.dataSizeClaim) : layout.samples);
        for (uint32_t i = 0; i < layout.samples; ++i)
            body.push_back(static_cast<uint8_t>(i));
    }
    std::vector<uint8_t> out;
    PutText(out, layout.riff);
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace xmfctest
