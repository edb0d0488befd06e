#pragma once
// Writing the generated files: each goes to a temporary file beside its target and replaces the target
// only when the whole text was written.
#include <filesystem>
#include <functional>
#include <iosfwd>

namespace mkdemo {

// Writes the text that the writer produces; throws std::runtime_error when the writer fails or the file
// cannot be written. Missing folders are made.
void WriteTextFile(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& writer);

} // namespace mkdemo
