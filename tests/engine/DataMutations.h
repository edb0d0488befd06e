#pragma once
// Damaged copies of a valid data file, drawn from a seeded generator so that a failing copy can be made
// again: bytes flipped, numbers swapped for the values readers trip on, cuts, lines deleted, repeated
// or swapped, an empty file and binary garbage. The readers' robustness tests read each copy.
#include "MediaMutations.h"

#include <cctype>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace data_mutations {

// The default keeps a test near two seconds; QX_ROBUSTNESS_ITERATIONS raises it for long runs.
inline int Iterations(int defaultCount) {
    return test_support::RobustnessIterations(defaultCount);
}

inline std::size_t Pick(std::mt19937& random, std::size_t count) {
    return count == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

// The text's lines without their ends, and such lines joined again, each ended.
inline std::vector<std::string> BareLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string EndedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// The spans of the text's numbers, a leading minus sign included.
inline std::vector<std::pair<std::size_t, std::size_t>> NumberSpans(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t at = 0; at < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        const std::size_t begin = at > 0 && text[at - 1] == '-' ? at - 1 : at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        spans.emplace_back(begin, at - begin);
    }
    return spans;
}

// The values that readers most often take on trust.
inline const char* OddNumber(std::mt19937& random) {
    static const char* const numbers[] = {
        "-1",  "0",   "1",      "2147483647", "2147483648", "-2147483648", "99999999999",
        "512", "513", "100000", "1e308",      "1e400",      "nan",         "-inf",
        "x",   "",    "0x10",   "-0.5",       "65",         "4294967295"};
    return numbers[Pick(random, std::size(numbers))];
}

// Replaces one run of digits (with its sign) by an odd number.
inline void ReplaceNumber(std::string& text, std::mt19937& random) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (digit && (i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1]))))
            starts.push_back(i > 0 && text[i - 1] == '-' ? i - 1 : i);
    }
    if (starts.empty())
        return;
    const std::size_t start = starts[Pick(random, starts.size())];
    std::size_t end = start + 1;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
        ++end;
    text.replace(start, end - start, OddNumber(random));
}

inline std::string Garbage(std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

// One damage to the text.
inline void MutateOnce(std::string& text, std::mt19937& random) {
    std::vector<std::string> lines = Lines(text);
    switch (Pick(random, 11)) {
    case 0: // a few bytes flipped
        for (std::size_t n = 1 + Pick(random, 4); n > 0 && !text.empty(); --n)
            text[Pick(random, text.size())] ^= static_cast<char>(1 << Pick(random, 8));
        break;
    case 1:
    case 2:
        ReplaceNumber(text, random);
        break;
    case 3: // cut anywhere
        text.resize(Pick(random, text.size() + 1));
        break;
    case 4: // cut at a line end, or just before or after one
        if (!lines.empty()) {
            lines.resize(Pick(random, lines.size() + 1));
            text = Joined(lines);
            if (!text.empty() && Pick(random, 2) == 0)
                text.pop_back();
        }
        break;
    case 5:
        if (!lines.empty()) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(Pick(random, lines.size())));
            text = Joined(lines);
        }
        break;
    case 6:
        if (!lines.empty()) {
            const std::size_t at = Pick(random, lines.size());
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), 1 + Pick(random, 3), lines[at]);
            text = Joined(lines);
        }
        break;
    case 7:
        if (!lines.empty()) {
            std::swap(lines[Pick(random, lines.size())], lines[Pick(random, lines.size())]);
            text = Joined(lines);
        }
        break;
    case 8: // bytes inserted: garbage, a line end or a carriage return
        text.insert(Pick(random, text.size() + 1), Pick(random, 3) == 0
                                                       ? std::string(1, "\n\r\t "[Pick(random, 4)])
                                                       : Garbage(random, 1 + Pick(random, 8)));
        break;
    case 9: // a stretch deleted
        if (!text.empty()) {
            const std::size_t at = Pick(random, text.size());
            text.erase(at, 1 + Pick(random, 64));
        }
        break;
    default: // the whole file: empty or garbage
        text = Pick(random, 2) == 0 ? std::string() : Garbage(random, Pick(random, 2048));
        break;
    }
}

// One to three damages to a copy of the valid text.
inline std::string Mutated(const std::string& valid, std::mt19937& random) {
    std::string text = valid;
    for (std::size_t n = 1 + Pick(random, 3); n > 0; --n)
        MutateOnce(text, random);
    return text;
}

} // namespace data_mutations
