// mkdemo: makes the demo title's text data, or the large scenario the benchmarks load.
//   mkdemo <folder>            the demo title into <folder> ("Scenarios" and "Data" below it)
//   mkdemo --bench <folder>    the benchmark scenario into <folder>
//   mkdemo --check <folder>    fails when the files in <folder> differ from what the tool makes now
#include "BenchScenario.h"
#include "DemoScenario.h"
#include "Logging.h"
#include "Misc.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

int Usage() {
    std::cerr << "usage: mkdemo [--bench | --check] <folder>\n";
    return 2;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<fs::path> FilesBelow(const fs::path& folder) {
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder));
    }
    return files;
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "mkdemo_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The committed data must be what the tool makes: a change to the tool goes with its new output.
int Check(const fs::path& committed) {
    TemporaryFolder made;
    mkdemo::WriteDemoTitle(made.Path());
    const std::set<fs::path> expected = FilesBelow(made.Path());
    const std::set<fs::path> present = FilesBelow(committed);
    int differences = 0;
    for (const fs::path& file : expected) {
        if (!present.count(file)) {
            std::cerr << "missing: " << file.string() << '\n';
            ++differences;
        } else if (FileText(made.Path() / file) != FileText(committed / file)) {
            std::cerr << "differs: " << file.string() << '\n';
            ++differences;
        }
    }
    for (const fs::path& file : present) {
        if (!expected.count(file)) {
            std::cerr << "not made by mkdemo: " << file.string() << '\n';
            ++differences;
        }
    }
    if (differences > 0)
        std::cerr << "run mkdemo " << committed.string() << " to bring the data up to date\n";
    return differences == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qx::_loglevel = 0;
    qx::_test_mode = true;
    qx::SetLogPaths("/dev/stderr", "", "");
    ApplyTitle(0);
    const std::string option = argc == 3 ? argv[1] : "";
    if ((argc != 2 && argc != 3) || (argc == 3 && option != "--bench" && option != "--check"))
        return Usage();
    const fs::path folder = argv[argc - 1];
    try {
        if (option == "--check")
            return Check(folder);
        if (option == "--bench")
            mkdemo::WriteBenchTitle(folder);
        else
            mkdemo::WriteDemoTitle(folder);
    } catch (const std::exception& failure) {
        std::cerr << "mkdemo: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
