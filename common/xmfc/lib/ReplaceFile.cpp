#include "xmfc/ReplaceFile.h"

#include "Logging.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The file a save replaces: the target of a symbolic link rather than the link.
std::string SaveTarget(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return error ? path : real.string();
}

// The permissions a new save gets: the replaced file's, else the usual ones for a new file.
mode_t SaveMode(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

ReplaceResult ReplaceFile(const std::string& path, bool binary,
                          const std::function<bool(std::ostream&)>& write) {
    TRACE_OP(2, "ReplaceFile");
    const std::string target = SaveTarget(path);
    std::string temporary = target + ".tmpXXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return ReplaceResult::OpenFailed;
    ::fchmod(descriptor, SaveMode(target));
    std::ofstream out(temporary, binary ? std::ios::out | std::ios::binary : std::ios::out);
    ReplaceResult result = ReplaceResult::Done;
    if (!out.is_open()) {
        result = ReplaceResult::OpenFailed;
    } else if (!write(out)) {
        result = ReplaceResult::WriteFailed;
    } else {
        out.close();
        // The data reaches the disk before the name does, so that no crash leaves an empty file in
        // the old file's place.
        if (out.fail() || ::fsync(descriptor) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0)
            result = ReplaceResult::CloseFailed;
    }
    ::close(descriptor);
    if (result != ReplaceResult::Done)
        std::remove(temporary.c_str());
    return result;
}
