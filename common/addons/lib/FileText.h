#pragma once
// The letters of the texts the data files hold (titles, descriptions, names, labels): one byte per letter
// in Windows-1252, the Western code page the format was made with. Inside the programs such a text keeps
// the file's bytes; it becomes UTF-8 only where it meets the window system or a file's name, here alone.
#include <string>
#include <string_view>

namespace filetext {

// The letter of the UTF-8 text that a file cannot hold; empty when it can hold every one.
std::string FirstUnheld(std::string_view utf8);
// The text as the files hold it; a letter a file cannot hold becomes "?" (FirstUnheld says which).
std::string FromUtf8(std::string_view utf8);
// Every byte of a file's text is a letter: none is lost or replaced.
std::string ToUtf8(std::string_view text);

} // namespace filetext
