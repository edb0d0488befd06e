#pragma once
// A benchmark's scratch folder under the system's temporary folder, one per process, removed when the
// process ends: CI runs every benchmark, and their folders must not pile up on its disk.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench_scratch {

class Folder {
public:
    explicit Folder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace bench_scratch
