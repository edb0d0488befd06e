#pragma once
// The letters of the texts the data files hold (titles, descriptions, names, labels): one byte per letter
// in Windows-1252, the Western code page the format was made with. Inside the programs such a text keeps
// the file's bytes; it becomes UTF-8 only where it meets the window system, a file's name or the log, here
// alone.
#include <string>
#include <string_view>

namespace filetext {

// The letter of the UTF-8 text that a file cannot hold; empty when it can hold every one.
std::string FirstUnheld(std::string_view utf8);
// The text as the files hold it; a letter a file cannot hold becomes "?" (FirstUnheld says which).
std::string FromUtf8(std::string_view utf8);
// True when a typed letter is saved as itself: the file's byte reads back as the same letter. A control
// of 0x80 to 0x9F is not, but for the five bytes the code page leaves free, which stand for themselves.
bool Holds(char32_t letter);
// The length of the longest start of the UTF-8 text with at most `most` bytes that ends between two
// letters: a cut there leaves no part of a letter behind. Untraced, as WholeUtf8.
size_t LetterCut(std::string_view utf8, size_t most);
// The letter a file's byte stands for.
char32_t LetterOf(char byte);
// A file's name as a person reads it: its letters as ShownUtf8 gives them, and each letter that would act
// rather than show, a control, a format mark or a line or paragraph separator, or that shows nothing, a
// filler or a variation selector, as its number in angle brackets ("a<U+202E>gnp.exe"), which no name on
// the files' own system can hold.
std::string ShownName(std::string_view name);
// A text the programs made, a name perhaps among it, as a box shows it: as ShownName, but the line ends
// and tabs that lay the text out stay as they are.
std::string ShownText(std::string_view text);
// A text the programs print on the terminal, a name perhaps among it: as ShownText, but a carriage return
// shows as its number too, as on a terminal it would send the line back over what it said. Untraced, as
// ShownUtf8: the log's lines for standard error pass here, also when the log cannot be written.
std::string ShownOnTerminal(std::string_view text);
// A text the programs made, a file's text or a path perhaps among it: itself when its bytes are whole
// UTF-8. Else each name between the path separators ("/" and "\\") is itself when its own bytes are whole
// UTF-8, and every byte the code page's letter when not: a folder of the system's in UTF-8 beside a data
// file's name in the code page shows both as they are meant, as the boxes, the logs and the terminal show
// them. Untraced, as WholeUtf8: the log passes every line it writes here.
std::string ShownUtf8(std::string_view text);
// Every byte of a file's text is a letter: none is lost or replaced.
std::string ToUtf8(std::string_view text);
// True when the bytes are UTF-8 throughout: no broken, overlong or surrogate sequence.
bool WholeUtf8(std::string_view text);

} // namespace filetext
