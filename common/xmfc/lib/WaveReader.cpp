/*
 * Reads the sample data of a RIFF WAVE file in pieces. Open checks the header, finds and decodes
 * the format chunk, then finds the data chunk and leaves the file standing at its first byte with
 * left_ set to its size. Read goes on from there, so nothing else may move the file position
 * between reads. Close and every failed Open leave the format empty and no bytes to read.
 */
#include "xmfc/WaveReader.h"

#include "Logging.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int PcmSize = 16;

// Wave files store numbers low byte first: 0x44 0xAC gives 0xAC44, which is 44100.
uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t DoubleWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A count of zero succeeds without touching the stream, so an empty buffer needs no valid address.
bool ReadBytes(std::ifstream& in, void* to, std::streamsize count) {
    return count == 0 || static_cast<bool>(in.read(static_cast<char*>(to), count));
}

} // namespace

void WaveReader::Close() {
    TRACE_OP(1, "WaveReader::Close");
    if (file_.is_open())
        file_.close();
    format_ = WaveFormat();
    left_ = 0;
}

int WaveReader::Fail(int code) {
    TRACE_OP(1, "WaveReader::Fail");
    Close();
    return code;
}

// Chunks follow each other, each padded to an even size, up to the end of the chunk that holds them.
bool WaveReader::FindChunk(const char* id, int64_t from, int64_t end, Chunk* found) {
    TRACE_OP(1, "WaveReader::FindChunk");
    for (int64_t at = from; at + 8 <= end;) {
        uint8_t header[8];
        // An earlier read may have left the stream failed, and seekg does nothing on a failed
        // stream.
        file_.clear();
        if (!file_.seekg(at) || !ReadBytes(file_, header, 8))
            return false;
        const uint32_t size = DoubleWord(header + 4);
        if (std::memcmp(header, id, 4) == 0) {
            std::memcpy(found->id, header, 4);
            found->start = at + 8;
            found->size = size;
            return true;
        }
        // Summed in 64 bits, as a size near 4 GB would wrap and send the search backwards. A chunk
        // at 12 with size 5 takes 8 + 5 + 1 bytes, so the next is at 26.
        at += 8 + int64_t{size} + (size & 1);
    }
    return false;
}

int WaveReader::Open(const char* path) {
    TRACE_OP(1, "WaveReader::Open");
    Close();
    if (path)
        file_.open(path, std::ios::binary);
    if (!file_.is_open())
        return Fail(WaveCannotOpen);
    file_.seekg(0, std::ios::end);
    const int64_t fileSize = file_.tellg();
    file_.seekg(0);

    uint8_t riff[12];
    if (fileSize < 12 || !ReadBytes(file_, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Fail(WaveNotUsable);
    // The size in the header may claim more than the file holds; the smaller end bounds the
    // search.
    const int64_t riffEnd = std::min<int64_t>(8 + int64_t{DoubleWord(riff + 4)}, fileSize);

    Chunk fmt{};
    if (!FindChunk("fmt ", 12, riffEnd, &fmt))
        return Fail(WaveChunkMissing);
    if (const int failed = ReadFormat(fmt))
        return Fail(failed);

    Chunk data{};
    file_.clear();
    if (!file_.seekg(12))
        return Fail(WaveSeekFailed);
    // The search starts again from the first chunk, so data may come before or after the format.
    if (!FindChunk("data", 12, riffEnd, &data))
        return Fail(WaveChunkMissing);
    file_.clear();
    if (!file_.seekg(data.start))
        return Fail(WaveSeekFailed);
    left_ = data.size;
    return 0;
}

// Hands out at most what is left of the data chunk; at its end it returns 0 with *read 0. The
// count is taken off left_ even when reading fails.
int WaveReader::Read(uint32_t count, uint8_t* to, uint32_t* read) {
    TRACE_OP(1, "WaveReader::Read");
    *read = 0;
    const uint32_t wanted = std::min(count, left_);
    left_ -= wanted;
    if (!file_.is_open())
        return WaveCannotRead;
    if (!ReadBytes(file_, to, wanted))
        return WaveTruncated;
    *read = wanted;
    return 0;
}

int WaveReader::ReadFormat(const Chunk& chunk) {
    TRACE_OP(1, "WaveReader::ReadFormat");
    if (chunk.size < PcmSize)
        return WaveNotUsable;
    uint8_t pcm[PcmSize];
    file_.clear();
    if (!file_.seekg(chunk.start) || !ReadBytes(file_, pcm, PcmSize))
        return WaveCannotRead;
    WaveFormat format;
    format.formatTag = Word(pcm);
    format.channels = Word(pcm + 2);
    format.samplesPerSec = DoubleWord(pcm + 4);
    format.avgBytesPerSec = DoubleWord(pcm + 8);
    format.blockAlign = Word(pcm + 12);
    format.bitsPerSample = Word(pcm + 14);
    if (format.formatTag != 1) {
        uint8_t count[2];
        if (chunk.size < PcmSize + 2 || !ReadBytes(file_, count, 2))
            return WaveCannotRead;
        const uint16_t extra = Word(count);
        // An extra count of 22 needs a chunk of at least 16 + 2 + 22 = 40 bytes.
        if (PcmSize + 2 + uint32_t{extra} > chunk.size)
            return WaveNotUsable;
        format.extra.resize(extra);
        if (!ReadBytes(file_, format.extra.data(), extra))
            return WaveNotUsable;
    }
    // Stored only once all parts are read, so a failure leaves format_ as it was.
    format_ = std::move(format);
    return 0;
}
