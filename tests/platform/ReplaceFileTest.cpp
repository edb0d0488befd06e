/*
 * Replaces files through a writer callback and checks the reported result, the text then on disc
 * and the number of entries in the folder. That count is what reveals a temporary file left
 * behind. Each test has a temporary folder of its own, so the counts are exact.
 */
#include "xmfc/ReplaceFile.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing file and an empty one both give an empty string.
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
    // text is there for the next step.
    std::ofstream(path, std::ios::binary) << text;
}

size_t FilesIn(const fs::path& folder) {
    // Links and subfolders count as well, but nothing inside a subfolder does.
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class ReplaceFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder_;
    fs::path Path(const char* name) const { return fs::path(folder_.path().toStdString()) / name; }
};

TEST_F(ReplaceFileTest, AWriterThatFailsLeavesTheOldFileAndNoTemporary) {
    Write(Path("summary.txt"), "old");
    const ReplaceResult result = ReplaceFile(Path("summary.txt").string(), true, [](std::ostream& out) {
        // Some text goes out before the failure is reported, so the old contents survive only if
        // the target is not written in place.
        out << "half";
        return false;
    });
    EXPECT_EQ(result, ReplaceResult::WriteFailed);
    EXPECT_EQ(Contents(Path("summary.txt")), "old");
    EXPECT_EQ(FilesIn(Path(".")), 1u);
}

TEST_F(ReplaceFileTest, ALinkKeepsPointingAtTheFileItNamedWhichGetsTheNewText) {
    Write(Path("real.txt"), "old");
    fs::create_symlink(Path("real.txt"), Path("link.txt"));
    const ReplaceResult result =
        ReplaceFile(Path("link.txt").string(), false, [](std::ostream& out) { return bool(out << "new"); });
    EXPECT_EQ(result, ReplaceResult::Done);
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Contents(Path("real.txt")), "new");
    // The link and its target; a leftover temporary would make three.
    EXPECT_EQ(FilesIn(Path(".")), 2u);
}

TEST_F(ReplaceFileTest, AMissingFolderIsAnOpenFailure) {
    const ReplaceResult result = ReplaceFile(Path("none/summary.txt").string(), true,
                                             [](std::ostream& out) { return bool(out << "text"); });
    EXPECT_EQ(result, ReplaceResult::OpenFailed);
    EXPECT_FALSE(fs::exists(Path("none")));
}
TEST_F(ReplaceFileTest, ANameOfAllTheBytesANameMayHaveIsWritten) {
    // 251 letters and the four of ".btl" make 255 bytes, the usual limit for one name. A temporary
    // named by adding to this name would be too long to create.
    const std::string name = std::string(251, 'n') + ".btl";
    const ReplaceResult result =
        ReplaceFile(Path(name.c_str()).string(), true, [](std::ostream& out) { return bool(out << "text"); });
    EXPECT_EQ(result, ReplaceResult::Done);
    EXPECT_EQ(Contents(Path(name.c_str())), "text");
    EXPECT_EQ(FilesIn(Path(".")), 1u) << "no temporary left";
}
} // namespace
