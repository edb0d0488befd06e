// The picture of the whole map: its size per view mode, the format its extension names, what it
// leaves out, and the old file kept whole when writing fails.
#include "Auxiliary.h"
#include "PictureProbe.h"
#include "TempFolder.h"
#include "ViewTestSupport.h"

#include <QImage>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using test_support::ReadText;
using test_support::TempFolder;
using test_support::WriteText;

constexpr QRgb Blue = 0x0000ff;

class SnapshotFixture : public viewtest::ViewFixture {
protected:
    void SetUp() override { MakeMap(20, 16); }
    void AddBlueLabel() {
        MapLabel label;
        label.x = 8.0;
        label.y = 8.0;
        label.size = 2;
        label.alignment = 1;
        label.colour = 1;
        label.text = "Valcresse";
        ListAppend(engine.labels, label);
    }
    // Only the snapshot's own file in the folder: no temporary left behind.
    int FilesIn() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path()))
            ++count;
        return count;
    }

    TempFolder folder;
};

// Writing beyond a file size is refused: the write fails half-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(SnapshotFixture, ThePictureIsTheWholeMapInTheCurrentMode) {
    int area[5] = {};
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        const std::string path = folder / ("map" + std::to_string(mode) + ".png");
        ASSERT_TRUE(view->SaveMapImage(path));
        const QImage image(QString::fromStdString(path));
        EXPECT_EQ(image.size(), QSize(view->MapPixelWidth(), view->MapPixelHeight()));
        area[mode] = image.width() * image.height();
    }
    // 546 x 525 in mode 1: 26 x 21 by 30 x 17 + 15.
    EXPECT_EQ(area[1], 546 * 525);
    // The zoom-out picture is a quarter of the normal one, less rounding.
    EXPECT_NEAR(static_cast<double>(area[0]) / area[1], 0.25, 0.02);
    EXPECT_EQ(FilesIn(), 5);
}

TEST_F(SnapshotFixture, TheExtensionChoosesTheFormat) {
    const struct {
        const char* name;
        std::string signature;
    } cases[] = {{"snapshot.jpg", "\xff\xd8\xff"},
                 {"snapshot.JPEG", "\xff\xd8\xff"},
                 {"snapshot.png", "\x89PNG"},
                 {"snapshot.bmp", "BM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(view->SaveMapImage(folder / c.name));
        EXPECT_EQ(ReadText(folder / c.name).substr(0, c.signature.size()), c.signature);
    }
    // No format for the extension, or none at all: nothing is written.
    EXPECT_FALSE(view->SaveMapImage(folder / "snapshot.xyz"));
    EXPECT_FALSE(view->SaveMapImage(folder / "snapshot"));
    EXPECT_EQ(FilesIn(), 4);
}

// Labels and the compass only when labels are on; never the hot spot, not even in 3D.
TEST_F(SnapshotFixture, ThePictureCarriesLabelsOnlyWhenTheyAreShown) {
    AddBlueLabel();
    const std::string path = folder / "labels.png";
    ASSERT_TRUE(view->SaveMapImage(path));
    EXPECT_EQ(picture::Count(QImage(QString::fromStdString(path)), Blue), 0);
    view->SetLabelMode(1, false);
    ASSERT_TRUE(view->SaveMapImage(path));
    EXPECT_GT(picture::Count(QImage(QString::fromStdString(path)), Blue), 20);
    view->SetMode(4);
    view->SetCurrentHexQuiet(5, 5);
    ASSERT_TRUE(view->HotSpotShown());
    ASSERT_TRUE(view->SaveMapImage(path));
    EXPECT_EQ(picture::Count(QImage(QString::fromStdString(path)), 0xff0000), 0);
}

TEST_F(SnapshotFixture, AFailedWriteLeavesTheOldFileWhole) {
    const std::string path = folder / "snapshot.png";
    WriteText(path, "the old snapshot");
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(view->SaveMapImage(path));
    }
    EXPECT_EQ(ReadText(path), "the old snapshot");
    EXPECT_EQ(FilesIn(), 1);
    // A picture too large to be made: false, nothing touched.
    MakeMap(500, 16);
    view->SetMode(4);
    EXPECT_FALSE(view->SaveMapImage(path));
    EXPECT_EQ(ReadText(path), "the old snapshot");
    EXPECT_EQ(FilesIn(), 1);
    // A folder that does not exist.
    EXPECT_FALSE(view->SaveMapImage(folder / "missing/snapshot.png"));
}

} // namespace
