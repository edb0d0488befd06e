#pragma once
// Seeded spoiling of a valid binary or text file for the robustness tests of the media and settings
// readers: the same seed gives the same spoilt files on every machine. QX_ROBUSTNESS_ITERATIONS raises
// the number of spoilt files a test reads, for long runs under the sanitizers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A home folder that shows the generated media through links: the folders named (paths relative to the
// media) are made of links to each of their files, so that one file in them can be replaced by a spoilt
// copy and linked back afterwards.
inline void LinkMediaHome(const std::filesystem::path& media, const std::filesystem::path& home,
                          const std::set<std::string>& ownFolders, const std::filesystem::path& below = {}) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(media / below)) {
        const fs::path relative = below / entry.path().filename();
        if (entry.is_directory() && ownFolders.count(relative.string())) {
            fs::create_directory(home / relative);
            LinkMediaHome(media, home, ownFolders, relative);
        } else {
            fs::create_symlink(entry.path(), home / relative);
        }
    }
}

// Writes a spoilt copy in place of a link of such a home.
inline void WriteSpoilt(const std::filesystem::path& target, const std::vector<uint8_t>& bytes) {
    std::filesystem::remove(target);
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Links the generated file back in place of a spoilt copy.
inline void LinkBack(const std::filesystem::path& media, const std::filesystem::path& home,
                     const std::filesystem::path& relative) {
    std::filesystem::remove(home / relative);
    std::filesystem::create_symlink(media / relative, home / relative);
}

// Offsets of the bitmap header numbers: file size, pixel offset, header size, width, height, planes,
// depth, compression, image size, colours used.
inline const std::vector<int> BitmapHeaderFields = {2, 10, 14, 18, 22, 26, 28, 30, 34, 46};

inline int RobustnessIterations(int fallback) {
    const char* text = std::getenv("QX_ROBUSTNESS_ITERATIONS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? asked : fallback;
}

// The values a spoilt number field takes: the edges of its range and of the reader's limits.
inline constexpr uint32_t SpoiltNumbers[] = {0,           1,           2,           3,       0xFFFFFFFFu,
                                             0x7FFFFFFFu, 0x80000000u, 0xFFFFu,     0x8000u, 0x7FFFu,
                                             0x10000u,    0x01000000u, 0xFFFFFFFEu, 255,     256};

class ByteMutator {
public:
    explicit ByteMutator(uint32_t seed) : random_(seed) {}

    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    // One spoilt copy of a valid file; fields are the offsets of the 16- and 32-bit numbers of its
    // headers, which are worth spoiling on purpose rather than by chance.
    std::vector<uint8_t> Spoil(std::vector<uint8_t> bytes, const std::vector<int>& fields) {
        const int kinds = fields.empty() ? 7 : 9;
        switch (Below(kinds)) {
        case 0: // flip a few bytes
            for (int n = 1 + Below(8); n > 0 && !bytes.empty(); --n)
                bytes[static_cast<size_t>(Below(static_cast<int>(bytes.size())))] ^=
                    static_cast<uint8_t>(1 + Below(255));
            break;
        case 1: // cut anywhere
            bytes.resize(static_cast<size_t>(Below(static_cast<int>(bytes.size()) + 1)));
            break;
        case 2: // delete a run
            Erase(bytes);
            break;
        case 3: // repeat a run
            Repeat(bytes);
            break;
        case 4: // garbage appended
            for (int n = 1 + Below(64); n > 0; --n)
                bytes.push_back(static_cast<uint8_t>(random_()));
            break;
        case 5: // all garbage
            bytes.assign(static_cast<size_t>(Below(256)), 0);
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random_());
            break;
        case 6: // empty
            bytes.clear();
            break;
        default: // one or two header numbers at an edge value, maybe cut after them
            for (int n = 1 + Below(2); n > 0; --n)
                PutNumber(bytes, fields[static_cast<size_t>(Below(static_cast<int>(fields.size())))]);
            if (Below(4) == 0)
                bytes.resize(static_cast<size_t>(Below(static_cast<int>(bytes.size()) + 1)));
            break;
        }
        return bytes;
    }

    // One spoilt copy of a text file of lines: lines deleted, repeated, swapped or cut, numbers replaced by
    // edge values or words, bytes flipped.
    std::string SpoilText(const std::string& text) {
        std::vector<std::string> lines = Lines(text);
        switch (Below(6)) {
        case 0:
            if (!lines.empty())
                lines.erase(lines.begin() + Below(static_cast<int>(lines.size())));
            break;
        case 1:
            if (!lines.empty())
                lines.insert(lines.begin() + Below(static_cast<int>(lines.size())),
                             lines[static_cast<size_t>(Below(static_cast<int>(lines.size())))]);
            break;
        case 2:
            if (lines.size() > 1)
                std::swap(lines[static_cast<size_t>(Below(static_cast<int>(lines.size())))],
                          lines[static_cast<size_t>(Below(static_cast<int>(lines.size())))]);
            break;
        case 3:
            for (std::string& line : lines)
                if (Below(3) == 0)
                    ReplaceNumber(line);
            break;
        default: {
            std::vector<uint8_t> bytes(text.begin(), text.end());
            bytes = Spoil(std::move(bytes), {});
            return std::string(bytes.begin(), bytes.end());
        }
        }
        std::string joined;
        for (const std::string& line : lines)
            joined += line + "\n";
        return joined;
    }

private:
    void Erase(std::vector<uint8_t>& bytes) {
        if (bytes.empty())
            return;
        const int from = Below(static_cast<int>(bytes.size()));
        const int count = 1 + Below(static_cast<int>(bytes.size()) - from);
        bytes.erase(bytes.begin() + from, bytes.begin() + from + count);
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        if (start < text.size())
            lines.push_back(text.substr(start));
        return lines;
    }

    void PutNumber(std::vector<uint8_t>& bytes, int at) {
        uint32_t value = Below(3) == 0 ? static_cast<uint32_t>(random_())
                                       : SpoiltNumbers[static_cast<size_t>(Below(std::size(SpoiltNumbers)))];
        for (size_t i = static_cast<size_t>(at); i < bytes.size() && i < static_cast<size_t>(at) + 4; ++i) {
            bytes[i] = static_cast<uint8_t>(value);
            value >>= 8;
        }
    }

    void Repeat(std::vector<uint8_t>& bytes) {
        if (bytes.empty())
            return;
        const int from = Below(static_cast<int>(bytes.size()));
        const int count = 1 + Below(std::min(static_cast<int>(bytes.size()) - from, 64));
        const std::vector<uint8_t> run(bytes.begin() + from, bytes.begin() + from + count);
        bytes.insert(bytes.begin() + Below(static_cast<int>(bytes.size()) + 1), run.begin(), run.end());
    }

    // The first run of digits (with its sign) becomes an edge value or a word.
    void ReplaceNumber(std::string& line) {
        static const char* const Words[] = {
            "-1", "0", "2147483647", "-2147483648", "99999999999", "-99999999999",
            "x",  "",  "1e9",        "0x10",        "@Invalid()",  "\"1\""};
        const size_t first = line.find_first_of("-0123456789");
        if (first == std::string::npos) {
            line += Words[Below(std::size(Words))];
            return;
        }
        size_t end = first + 1;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        line.replace(first, end - first, Words[Below(std::size(Words))]);
    }

    std::mt19937 random_;
};

} // namespace test_support
