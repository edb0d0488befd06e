#pragma once
// The names of the files the programs make from a title or a name given to them: a name holds at most the
// file system's 255 bytes, letters in UTF-8 as the system's own names are, cut on a whole letter.
#include <cstddef>
#include <string>
#include <string_view>

namespace filenames {

// The most bytes a file name may have.
constexpr size_t MaxBytes = 255;

// The battle's backup name without its extension, "<title>-<side>-Tnnn": the title (a file's text) as
// CleanTitle gives it, cut so that the name with its longest ending, "-AI.log", fits.
std::string BackupStem(std::string_view title, std::string_view sideName, int turn);
// The title as a part of a file's name: each of \ / : ? " < > | and each control a blank, a run of blanks
// one blank and none at either end; a title left empty is "Untitled".
std::string CleanTitle(std::string_view title);
// The UTF-8 stem, whole when it has at most `room` bytes; else cut on a whole letter and marked with a
// digest of the whole stem, so that two stems alike in their first letters keep apart.
std::string FittedStem(std::string_view stem, size_t room);
// Whether the name ends in a dot and the extension, in any case ("X.BTL" is of "btl").
bool HasExtension(std::string_view name, std::string_view extension);

} // namespace filenames
