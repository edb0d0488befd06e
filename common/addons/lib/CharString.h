#pragma once
// The heap string value: one owned, never-null, zero-terminated buffer of exactly the text's length.
#include <iosfwd>
#include <sstream>

class CharString {
public:
    CharString();
    CharString(const char* text);
    CharString(const CharString& other);
    explicit CharString(const std::ostringstream& stream);
    ~CharString();

    CharString& operator=(const CharString& other);
    CharString& operator=(const char* text);
    CharString& operator+=(const CharString& other);
    CharString& operator+=(const char* text);

    static CharString Concat(const char* left, const char* right);

    // Reads one line (at most 10239 characters) up to the delimiter; one trailing '\r' is dropped.
    std::istream& GetLine(std::istream& in, char delimiter);
    // Reads a line that names a file: as GetLine to the line end, without the blanks, tabs and carriage
    // returns after the name, in any mix and number, which no name on the files' own system can end in.
    // Blanks inside stay. A writer that gives back the bytes it read takes them from `after`: what GetLine
    // kept past the name, so that WriteLine of the name and `after` writes the line as it was read.
    std::istream& GetNameLine(std::istream& in, CharString* after = nullptr);
    bool IsBlank() const;
    int Length() const;
    // Writes the text and the end so that GetLine reads the same text back: a text that ends in '\r'
    // gets one more, the one GetLine drops.
    std::ostream& WriteLine(std::ostream& out, char end) const;

    const char* c_str() const { return text_; }
    operator const char*() const { return text_; }

private:
    char* text_;
};

CharString operator+(const CharString& left, const CharString& right);
CharString operator+(const CharString& left, const char* right);
CharString operator+(const char* left, const CharString& right);
bool operator==(const CharString& left, const CharString& right);
bool operator==(const CharString& left, const char* right);
bool operator!=(const CharString& left, const CharString& right);
bool operator!=(const CharString& left, const char* right);
// Reads one word of at most 1023 characters.
std::istream& operator>>(std::istream& in, CharString& word);
std::ostream& operator<<(std::ostream& out, const CharString& text);
