/*
 * Turns a unit's equipment text into a picture file name and, when that file is not found, into
 * ever shorter names to try next. PicturePath builds the first candidate, and ShortenPicturePath
 * takes the previous candidate and removes at most one piece per call. Each non-empty result is
 * shorter than its input, so feeding results back in must end with an empty string. The functions
 * keep no state between calls.
 */
#include "HexInfo.h"

#include "Logging.h"

#include <string>

namespace {

// Removes the first occurrence of piece at or after from; false when there is none.
bool RemoveAt(std::string& text, size_t at, size_t length) {
    // Lets callers pass the result of find directly; erase would throw on npos.
    if (at == std::string::npos)
        return false;
    text.erase(at, length);
    return true;
}

// False when the piece ends the text. Callers rule out npos first, because adding a length to it
// would wrap round to a small index.
bool FollowedBy(const std::string& text, size_t at, size_t length, const char* allowed) {
    return at + length < text.size() && std::string(allowed).find(text[at + length]) != std::string::npos;
}

} // namespace

bool HexInfo::IsSafePictureKey(const std::string& key) {
    TRACE_OP(4, "HexInfo::IsSafePictureKey");
    if (key.find("..") != std::string::npos)
        return false;
    for (const char c : key) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

CharString HexInfo::PicturePath(const char* nationKeyword, const char* equipment) {
    TRACE_OP(4, "HexInfo::PicturePath");
    std::string path = std::string(nationKeyword ? nationKeyword : "") + "/Units/";
    const std::string text = equipment ? equipment : "";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':' || (c == ' ' && i + 1 < text.size() && text[i + 1] == ':'))
            break;
        if (c == '"')
            path += "in";
        else if (c == '\'' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
            path += "19";
        else if (c == '*')
            path += '+';
        else if (c == '/' || c == '\\')
            path += '-';
        else
            path += c;
    }
    path += ".bmp";
    return CharString(path.c_str());
}

// The groups are tried in order and the first hit returns: "GE/Units/GE Inf 1941 (a).bmp" gives
// "GE/Units/Inf 1941 (a).bmp", then "GE/Units/Inf (a).bmp", then "GE/Units/Inf.bmp", then empty.
CharString HexInfo::ShortenPicturePath(const char* candidate) {
    TRACE_OP(4, "HexInfo::ShortenPicturePath");
    std::string text = candidate ? candidate : "";
    for (const char* prefix : {"GE ", "UK ", "US ", "SU ", "IT ", "SS ", "AB ", "FR "}) {
        if (RemoveAt(text, text.find(prefix), 3))
            return CharString(text.c_str());
    }
    for (const char* year : {"1939 ", "1940 ", "1941 ", "1942 ", "1943 ", "1944 ", "1945 "}) {
        if (RemoveAt(text, text.find(year), 5))
            return CharString(text.c_str());
    }
    for (const char* mark : {" (3)", " (a)", " (3a)"}) {
        if (RemoveAt(text, text.find(mark), std::char_traits<char>::length(mark)))
            return CharString(text.c_str());
    }
    for (const char* word : {" Bty", " Plt", " Pltn", " Co", " Bn"}) {
        const size_t at = text.find(word);
        const size_t length = std::char_traits<char>::length(word);
        // The following character must end the word, so " Co" is not cut out of " Command", and "
        // Pltn." fails as " Plt" but matches its own entry.
        if (at != std::string::npos && FollowedBy(text, at, length, ". ") && RemoveAt(text, at, length))
            return CharString(text.c_str());
    }
    for (const char* lead : {" - A", " - "}) {
        const size_t leadLength = std::char_traits<char>::length(lead);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string piece = std::string(lead) + letter;
            const size_t at = text.find(piece);
            // Only a suffix directly before a dot goes: " - B.bmp" and " - AB.bmp" both become
            // ".bmp".
            if (at != std::string::npos && FollowedBy(text, at, leadLength + 1, ".") &&
                RemoveAt(text, at, leadLength + 1))
                return CharString(text.c_str());
        }
    }
    return CharString("");
}
