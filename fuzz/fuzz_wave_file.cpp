// The sound reader (WaveReader) over any bytes as a file: opening fails with an error code, or gives a
// format and a data size that reading walks in pieces to its end, each piece within what was asked and
// what was left; the same reader then opens a good file.
#include "xmfc/WaveReader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void ReadToTheEnd(WaveReader& reader) {
    uint8_t buffer[512];
    // A data chunk of 4 GB is read in 8 million pieces at most; far fewer are ever in a file.
    for (;;) {
        const uint32_t before = reader.DataLeft();
        uint32_t read = 0;
        const int error = reader.Read(sizeof buffer, buffer, &read);
        if (read > sizeof buffer || read > before)
            std::abort();
        if (error != 0 || read == 0)
            return;
    }
}

// A mono 8-bit PCM file of four samples.
std::string GoodFile() {
    std::string file = "RIFF";
    const auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(40, 4);
    file += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(8000, 4), put(1, 2), put(8, 2);
    file += "data";
    put(4, 4);
    file += "\x10\x20\x30\x40";
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        const std::string made =
            (std::filesystem::temp_directory_path() / ("fuzz_wave_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(made);
        const std::string good = GoodFile();
        Write(made + "/good.wav", reinterpret_cast<const uint8_t*>(good.data()), good.size());
        return made;
    }();
    const std::string path = folder + "/input.wav";
    Write(path, data, size);
    WaveReader reader;
    if (reader.Open(path.c_str()) == 0)
        ReadToTheEnd(reader);
    if (reader.Open((folder + "/good.wav").c_str()) != 0 || reader.DataLeft() != 4)
        std::abort();
    ReadToTheEnd(reader);
    return 0;
}
