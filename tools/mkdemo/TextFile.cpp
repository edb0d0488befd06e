/*
 * Runs the writer on a stream to "<path>.tmp" and renames that file over the target on success; on
 * failure it removes the temporary file and throws.
 */
#include "TextFile.h"

#include <fstream>
#include <stdexcept>

namespace mkdemo {

void WriteTextFile(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& writer) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !writer(out) || !out.flush()) {
            out.close();
            std::filesystem::remove(temporary);
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    // The block above has closed the stream by now, so the rename moves a finished file.
    std::filesystem::rename(temporary, path);
}

} // namespace mkdemo
