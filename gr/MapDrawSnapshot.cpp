// MapDraw: the picture of the whole map, drawn off screen in one pass and written to an image file.
#include "Logging.h"
#include "MapDraw.h"
#include "WaitCursor.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cstdint>
#include <limits>
#include <new>
#include <sys/mman.h>

namespace {

// The painter's raster coordinates end here; a larger picture could not be drawn whole.
constexpr int MaxPictureSide = 32767;
constexpr int64_t MaxPictureBytes = std::numeric_limits<int32_t>::max();
constexpr size_t HugePage = size_t{2} << 20;

struct Mapping {
    void* address;
    size_t bytes;
};

void Unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->address, mapping->bytes);
    delete mapping;
}

// The file's format from its extension, when a writer knows it; empty otherwise.
QByteArray FormatOf(const std::string& path) {
    const QByteArray suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return QByteArray();
    return suffix;
}

// The picture on memory of its own, black, null when it is too large or cannot be had. Fresh memory
// costs a fault per page at first touch, most of the time of a large picture: huge pages make those
// faults few.
QImage MapPicture(int width, int height) {
    if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide)
        return QImage();
    const size_t line = static_cast<size_t>(width) * 4;
    const size_t bytes = line * static_cast<size_t>(height);
    if (static_cast<int64_t>(bytes) > MaxPictureBytes)
        return QImage();
    const size_t mapped = (bytes + HugePage - 1) / HugePage * HugePage;
    void* address = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return QImage();
    madvise(address, mapped, MADV_HUGEPAGE);
    auto* mapping = new Mapping{address, mapped};
    QImage picture(static_cast<uchar*>(address), width, height, static_cast<qsizetype>(line),
                   QImage::Format_RGB32, Unmap, mapping);
    if (picture.isNull()) {
        Unmap(mapping);
        return QImage();
    }
    picture.fill(Qt::black);
    return picture;
}

} // namespace

// The next blink tick brings the hot spot back; the window's picture is untouched.
bool MapDraw::SaveMapImage(const std::string& path) {
    TRACE_OP(1, "MapDraw::SaveMapImage");
    // The buffer's noted redraws take the hot spot as it is now.
    FlushRedraws();
    WaitCursor wait;
    try {
        const QByteArray format = FormatOf(path);
        if (format.isEmpty())
            return false;
        const int width = MapPixelWidth();
        const int height = MapPixelHeight();
        QImage picture = MapPicture(width, height);
        if (picture.isNull())
            return false;
        hotSpotShown = false;
        {
            QPainter dc(&picture);
            dc.setRenderHint(QPainter::Antialiasing, false);
            dc.setBackgroundMode(Qt::OpaqueMode);
            dc.setPen(Qt::black);
            dc.setBackground(Qt::white);
            DrawLayers(dc, QRect(0, 0, width, height));
            if (labelMode > 0)
                DrawLabels(dc, true);
        }
        // Unbuffered: a write that fails (a full disk) fails the encoder at once; buffered, the error
        // would surface only in the flush at commit, which then still puts the broken file in place.
        QSaveFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        QImageWriter writer(&file, format);
        if (!writer.write(picture) || file.error() != QFileDevice::NoError) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    } catch (const std::exception&) {
        return false;
    }
}
