// Bitmap files spoilt in every way a damaged or hostile file may be: the reader either refuses them and
// keeps the picture it had, or takes them and gives a picture that converts and masks within its bounds.
#include "MediaMutations.h"
#include "XmfcTestSupport.h"
#include "xmfc/DibFile.h"
#include "xmfc/Gdi.h"
#include "xmfc/XCBitmap.h"

#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>

using xmfctest::BmpBytes;
using xmfctest::BmpLayout;

namespace {

// Offsets of the header numbers: file size, pixel offset, header size, width, height, planes, depth,
// compression, image size, colours used.
const std::vector<int> HeaderFields = {2, 10, 14, 18, 22, 26, 28, 30, 34, 46};

// Valid files of each depth the reader takes, with a longer header and a gap before the rows.
std::vector<std::vector<uint8_t>> ValidFiles() {
    std::vector<std::vector<uint8_t>> files;
    for (const uint16_t bits : {1, 4, 8, 24}) {
        BmpLayout layout;
        layout.width = 5;
        layout.height = 3;
        layout.bitCount = bits;
        layout.colours = bits == 24 ? 0 : (1u << bits);
        layout.rows.assign(64, 0);
        for (size_t i = 0; i < layout.rows.size(); ++i)
            layout.rows[i] = static_cast<uint8_t>(i * 37);
        files.push_back(BmpBytes(layout));
    }
    BmpLayout longer;
    longer.headerSize = 124;
    longer.clrUsed = 16;
    longer.colours = 16;
    longer.extraGap = 6;
    files.push_back(BmpBytes(longer));
    return files;
}

// A stream that cannot tell its position or length, as a pipe: the reader cannot check sizes ahead.
class UnseekableBuffer : public std::streambuf {
public:
    explicit UnseekableBuffer(std::string bytes) : bytes_(std::move(bytes)) {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

private:
    std::string bytes_;
};

// A picture taken must hold every row its header promises and turn into an image of its size.
void ExpectUsable(const DibFile& dib, const std::string& what) {
    ASSERT_FALSE(dib.IsEmpty()) << what;
    EXPECT_GT(dib.Width(), 0) << what;
    EXPECT_GT(dib.Height(), 0) << what;
    EXPECT_GE(dib.RowSize(), (dib.Width() * dib.BitCount() + 7) / 8) << what;
    const QImage image = CreateDdbFromDib(dib);
    EXPECT_EQ(image.size(), QSize(dib.Width(), dib.Height())) << what;
    const XCBitmap sprite(dib);
    EXPECT_EQ(sprite.Width(), dib.Width()) << what;
}

} // namespace

TEST(DibFileRobustness, SpoiltFilesAreRefusedOrReadWholeAndAFailedReadKeepsThePicture) {
    xmfctest::EnsureApplication();
    const std::vector<std::vector<uint8_t>> valid = ValidFiles();
    test_support::ByteMutator mutator(20261215);
    const int iterations = test_support::RobustnessIterations(20000);
    for (int i = 0; i < iterations; ++i) {
        const std::vector<uint8_t>& source =
            valid[static_cast<size_t>(mutator.Below(static_cast<int>(valid.size())))];
        const std::vector<uint8_t> spoilt = mutator.Spoil(source, HeaderFields);
        const std::string what = "spoilt file " + std::to_string(i);

        DibFile dib;
        std::istringstream first(std::string(source.begin(), source.end()));
        ASSERT_TRUE(dib.Read(first));
        const int width = dib.Width();
        const int height = dib.Height();
        const std::vector<uint8_t> pixels(dib.Bits(),
                                          dib.Bits() + static_cast<size_t>(dib.RowSize()) * height);

        const std::string bytes(spoilt.begin(), spoilt.end());
        std::istringstream in(bytes);
        if (dib.Read(in)) {
            ExpectUsable(dib, what);
        } else {
            EXPECT_EQ(dib.Width(), width) << what;
            EXPECT_EQ(dib.Height(), height) << what;
            EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), dib.Bits())) << what;
        }
        if (i % 8 == 0) {
            UnseekableBuffer buffer(bytes);
            std::istream pipe(&buffer);
            DibFile piped;
            if (piped.Read(pipe))
                ExpectUsable(piped, what + " through a pipe");
        }
        if (::testing::Test::HasFailure())
            return;
    }
}
