#pragma once
// What the programs print on the terminal (standard output and error): the version line, the last line of
// an unattended run, the log's lines for standard error, the window system's warnings. A name among them
// may hold letters that act on a terminal (a carriage return, an escape sequence that colours or clears
// it); each shows as its number, as the boxes and the logs show it (filetext::ShownOnTerminal).
#include <cstdio>
#include <string_view>

namespace qx {

// Writes the text to the stream, flushed. Untraced: the log writes its lines for standard error here, and
// its own trace could fail where the log cannot be written.
void PrintToTerminal(std::FILE* stream, std::string_view text);

} // namespace qx
