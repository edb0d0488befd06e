#include "xmfc/ReplaceFile.h"

#include "FileNames.h"
#include "Logging.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The system's words for the last failure; none when the failure set no error number.
void Explain(std::string* reason) {
    if (reason)
        *reason = errno != 0 ? std::strerror(errno) : "";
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

// The temporary file's name beside the target: a target whose name takes all the bytes a name may have
// still gets one.
std::string TemporaryPattern(const std::string& target) {
    constexpr std::string_view Ending = ".tmpXXXXXX";
    const std::filesystem::path path(target);
    const std::string name = path.filename().string();
    const std::string fitted = filenames::FittedStem(name, filenames::MaxBytes - Ending.size());
    return (path.parent_path() / fitted).string() + std::string(Ending);
}
} // namespace

std::string ReplaceFailureText(const std::string& name, ReplaceResult result, const std::string& reason) {
    TRACE_OP(2, "ReplaceFailureText");
    if (result == ReplaceResult::ReadOnly)
        return name + " cannot be written: the file is read-only.";
    const std::string why = reason.empty() ? "the disk refused the data" : reason;
    return name + " cannot be written: " + why + ".";
}

ReplaceResult ReplaceFile(const std::string& path, bool binary,
                          const std::function<bool(std::ostream&)>& write, std::string* reason) {
    TRACE_OP(2, "ReplaceFile");
    const std::string target = SaveTarget(path);
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)
        return ReplaceResult::ReadOnly;
    std::string temporary = TemporaryPattern(target);
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        Explain(reason);
        return ReplaceResult::OpenFailed;
    }
    ::fchmod(descriptor, SaveMode(target));
    errno = 0;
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
    if (result != ReplaceResult::Done)
        Explain(reason);
    ::close(descriptor);
    if (result != ReplaceResult::Done)
        std::remove(temporary.c_str());
    return result;
}
