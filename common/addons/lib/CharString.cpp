/*
 * Implements a text class that owns a zero-terminated heap array, which is never null: null input
 * becomes an empty text. Constructors copy through Duplicate, and changes to an existing text go
 * through the assignment from a C string, which swaps in a fresh copy. Joining builds a new text
 * in Concat, and the line readers fill the object from a stream.
 */
#include "CharString.h"

#include <array>
#include <cctype>
#include <cstring>
#include <iomanip>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace {

constexpr std::streamsize LineBufferSize = 10240;
constexpr std::streamsize WordBufferSize = 1024;

// Returns an array the caller must release with delete[]. Null and "" both give one byte holding
// just the terminator, so the other methods can read text_ without a null test.
char* Duplicate(const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    char* copy = new char[length + 1];
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

} // namespace

CharString::CharString() : text_(Duplicate(nullptr)) {}

CharString::CharString(const char* text) : text_(Duplicate(text)) {}

CharString::CharString(const CharString& other) : text_(Duplicate(other.text_)) {}

CharString::CharString(const std::ostringstream& stream) : text_(Duplicate(stream.str().c_str())) {}

CharString::~CharString() {
    delete[] text_;
}

CharString CharString::Concat(const char* left, const char* right) {
    const size_t leftLength = left ? std::strlen(left) : 0;
    const size_t rightLength = right ? std::strlen(right) : 0;
    auto joined = std::make_unique<char[]>(leftLength + rightLength + 1);
    if (leftLength)
        std::memcpy(joined.get(), left, leftLength);
    if (rightLength)
        std::memcpy(joined.get() + leftLength, right, rightLength);
    joined[leftLength + rightLength] = '\0';
    return CharString(joined.get());
}

// One line buffer per thread, reused: every map, order-of-battle and scenario line passes through here.
std::istream& CharString::GetLine(std::istream& in, char delimiter) {
    thread_local std::array<char, LineBufferSize> buffer;
    buffer[0] = '\0';
    // At most 10239 characters fit beside the terminator; a longer line sets failbit and leaves
    // its rest unread. The delimiter is taken from the stream but not stored, and one '\r' before
    // it is dropped below.
    in.getline(buffer.data(), LineBufferSize, delimiter);
    const size_t length = std::strlen(buffer.data());
    if (length > 0 && buffer[length - 1] == '\r')
        buffer[length - 1] = '\0';
    *this = buffer.data();
    return in;
}

std::istream& CharString::GetNameLine(std::istream& in, CharString* after) {
    GetLine(in, '\n');
    // A copy is needed because assigning to *this frees text_, while the tail is still to be cut
    // for after. For "Main  " end is 4: the name is "Main" and after gets the two blanks.
    const std::string line(text_);
    // find_last_not_of gives npos for a line of blanks alone, and npos + 1 is 0: no name.
    const size_t end = line.find_last_not_of(" \t\r") + 1;
    *this = line.substr(0, end).c_str();
    if (after)
        *after = line.substr(end).c_str();
    return in;
}

bool CharString::IsBlank() const {
    for (const char* p = text_; *p; ++p) {
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return false;
    }
    return true;
}

int CharString::Length() const {
    return static_cast<int>(std::strlen(text_));
}

CharString& CharString::operator+=(const CharString& other) {
    return *this = Concat(text_, other.text_);
}

CharString& CharString::operator+=(const char* text) {
    if (text)
        *this = Concat(text_, text);
    return *this;
}

CharString& CharString::operator=(const CharString& other) {
    if (text_ != other.text_)
        *this = other.text_;
    return *this;
}

CharString& CharString::operator=(const char* text) {
    // Copying before the delete lets text point into this object's own array, and keeps the old
    // text if the allocation throws.
    char* copy = Duplicate(text);
    delete[] text_;
    text_ = copy;
    return *this;
}

std::ostream& CharString::WriteLine(std::ostream& out, char end) const {
    out << text_;
    // GetLine drops one '\r' at the end of a line, so a text that really ends in one is written
    // with a second: "a\r" goes out as "a\r\r\n" and reads back as "a\r".
    const size_t length = std::strlen(text_);
    if (length > 0 && text_[length - 1] == '\r')
        out << '\r';
    return out << end;
}

CharString operator+(const CharString& left, const CharString& right) {
    return CharString::Concat(left.c_str(), right.c_str());
}

CharString operator+(const CharString& left, const char* right) {
    return CharString::Concat(left.c_str(), right);
}

CharString operator+(const char* left, const CharString& right) {
    return CharString::Concat(left, right.c_str());
}

bool operator!=(const CharString& left, const CharString& right) {
    return !(left == right);
}

bool operator!=(const CharString& left, const char* right) {
    return !(left == right);
}

std::ostream& operator<<(std::ostream& out, const CharString& text) {
    return out << text.c_str();
}

bool operator==(const CharString& left, const CharString& right) {
    return std::strcmp(left.c_str(), right.c_str()) == 0;
}

bool operator==(const CharString& left, const char* right) {
    return std::strcmp(left.c_str(), right ? right : "") == 0;
}

// Takes at most 1023 characters, so a word of 1030 arrives as 1023 and then 7 on the next read. A
// failed read empties word instead of leaving its old text.
std::istream& operator>>(std::istream& in, CharString& word) {
    std::string read;
    in >> std::setw(WordBufferSize - 1) >> read;
    word = in.fail() ? "" : read.c_str();
    return in;
}
