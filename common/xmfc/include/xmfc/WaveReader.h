#pragma once
// Reads the samples of a RIFF WAVE file: the format from its "fmt " chunk, then the bytes of its "data"
// chunk in pieces. Sizes in the file are checked against the file before anything is read.
#include <cstdint>
#include <fstream>
#include <vector>

// Error codes of Open and Read; 0 is success.
enum WaveError : int {
    WaveSeekFailed = -1,       // the file cannot be positioned
    WaveCannotOpen = 0xE100,   // the file cannot be opened
    WaveNotUsable = 0xE101,    // not a RIFF WAVE file, or its format chunk is malformed
    WaveCannotRead = 0xE102,   // the format chunk cannot be read
    WaveTruncated = 0xE103,    // the file ends before its data chunk does
    WaveChunkMissing = 0xE104, // the "fmt " or "data" chunk is not there
};

struct WaveFormat {
    uint16_t formatTag = 0; // 1 is PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra; // the bytes after the PCM fields of other formats
};

class WaveReader {
public:
    void Close();
    // The bytes of the data chunk not yet read.
    uint32_t DataLeft() const { return left_; }
    const WaveFormat& Format() const { return format_; }
    int Open(const char* path);
    // Reads up to count bytes of samples; read is 0 on any failure.
    int Read(uint32_t count, uint8_t* to, uint32_t* read);

private:
    struct Chunk {
        char id[4];
        int64_t start; // of its data, in the file
        uint32_t size;
    };

    bool FindChunk(const char* id, int64_t from, int64_t end, Chunk* found);
    int Fail(int code);
    int ReadFormat(const Chunk& chunk);

    std::ifstream file_;
    WaveFormat format_;
    uint32_t left_ = 0;
};
