#pragma once
// A keyed shift cipher over the 95 printable characters that keeps lines printable; the key stream
// runs on from line to line until the key is set again.
#include "CharString.h"

#include <memory>

class TextScrambler {
public:
    void SetKey(const char* key);
    int NextKeyChar();
    // With an empty key returns the argument itself; else the scrambler's own buffer.
    const char* Encode(const char* line);
    // Decodes in place and returns the line.
    char* Decode(char* line);

private:
    CharString key_;
    int position_ = 0;
    int size_ = 0;
    std::unique_ptr<char[]> buffer_;
};
