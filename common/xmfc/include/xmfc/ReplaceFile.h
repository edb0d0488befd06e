#pragma once
// A save that never leaves a half-written file in place of the previous one: the text goes into a
// temporary file beside the target and is renamed over it only once all of it reached the disk.
#include <functional>
#include <iosfwd>
#include <string>

// The step a replacement stopped at; Done when the target now holds the new text.
// ReadOnly: the target is there without any write permission, and a save keeps it as it is.
enum class ReplaceResult { Done, ReadOnly, OpenFailed, WriteFailed, CloseFailed };

// The target of a symbolic link is replaced rather than the link, and keeps its permissions (a new
// file gets the usual ones). The writer's false, or a failed stream, is a write failure. On any
// failure the temporary file is removed and the target is as it was; reason, when given, receives
// the system's words for what failed.
ReplaceResult ReplaceFile(const std::string& path, bool binary,
                          const std::function<bool(std::ostream&)>& write, std::string* reason = nullptr);
// A person's words for a failed replacement of a file: "<name> cannot be written: <why>".
std::string ReplaceFailureText(const std::string& name, ReplaceResult result, const std::string& reason);
