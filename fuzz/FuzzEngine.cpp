/*
 * Gives a process its own home folder and reads and writes the files the harnesses use. The first
 * call of Home builds the folder and points the engine at it, and later calls return the same
 * path. WriteHomeFile and MakeSeedsIfAsked call Home themselves where they need it, so neither
 * depends on an earlier call.
 */
#include "FuzzEngine.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "Misc.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fuzzengine {
namespace {

std::string MakeHome() {
    qx::_test_mode = true;
    qx::_loglevel = 0;
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("qx-fuzz-engine-" + std::to_string(::getpid())) / "home";
    // A folder left by an earlier process with the same id goes first: the copies below do not
    // overwrite, so a file already there would make them throw.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "Logs");
    for (const char* sub : {"Data", "Scenarios"})
        std::filesystem::copy(std::filesystem::path(QX_DEMO_DATA) / sub, home / sub,
                              std::filesystem::copy_options::recursive);
    ApplyTitle(0);
    qx::SetGameHomeDirectory(home.string());
    return home.string();
}

} // namespace

const std::string& Home() {
    static const std::string home = MakeHome();
    return home;
}

int MakeSeedsIfAsked(void (*makeSeeds)(const std::string& folder)) {
    const char* folder = std::getenv("QX_FUZZ_MAKE_SEEDS");
    if (folder) {
        Home();
        makeSeeds(folder);
    }
    return 0;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opening creates no folders, so the file's own must already exist in the home; a size of zero
// leaves the file empty.
void WriteHomeFile(const std::string& relative, const uint8_t* data, size_t size) {
    std::ofstream out(Home() + "/" + relative, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace fuzzengine
