#include "Contact.h"

#include "Media.h"
#include "Sheets.h"

#include <QFont>
#include <filesystem>

using namespace media;
namespace fs = std::filesystem;

namespace {

void Contact(const SheetSpec& spec, const std::string& path, const std::string& out) {
    QImage sheet(QString::fromStdString(path));
    if (sheet.isNull())
        return;
    const QRgb key = sheet.pixel(0, 0);
    const int zoom = spec.cellW <= 16 ? 4 : spec.cellW <= 48 ? 3 : 2;
    const int label = 12;
    const int cw = spec.cellW * zoom + 4, ch = spec.cellH * zoom + label + 4;
    QImage image(spec.cols * cw, spec.rows * ch, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QPainter p(&image);
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    p.setFont(font);
    for (int row = 0; row < spec.rows; ++row) {
        for (int col = 0; col < spec.cols; ++col) {
            const QRect src = CellRect(spec, Scale100, col, row);
            const QRect dst(col * cw + 2, row * ch + label + 2, spec.cellW * zoom, spec.cellH * zoom);
            for (int y = 0; y < dst.height(); y += 8)
                for (int x = 0; x < dst.width(); x += 8)
                    p.fillRect(QRect(dst.x() + x, dst.y() + y, 8, 8).intersected(dst),
                               ((x + y) / 8) % 2 ? QColor(210, 210, 210) : QColor(236, 236, 236));
            QImage cell = sheet.copy(src).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    if ((cell.pixel(x, y) & 0xffffff) == (key & 0xffffff))
                        cell.setPixel(x, y, 0);
            p.drawImage(dst, cell);
            p.setPen(QColor(60, 60, 60));
            p.drawText(QRect(col * cw + 2, row * ch, cw, label), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(spec.cols == SymbolColumns ? row * SymbolColumns + col : col) +
                           (spec.cols == SymbolColumns ? QString() : QString(",%1").arg(row)));
        }
    }
    p.end();
    image.save(QString::fromStdString(out), "PNG");
}

} // namespace

int WriteContactSheets(const std::string& home, const std::string& folder) {
    MakeFolder(folder);
    for (const SheetSpec& spec : MapSheets(DefaultLayout)) {
        const std::string path = home + "/" + MapFolder + "/" + SheetFileName(spec, Scale100);
        Contact(spec, path, folder + "/" + spec.name + ".png");
    }
    for (const char* nation : {"French", "British", "German"}) {
        for (const SheetSpec& spec : NationSheets(0)) {
            const std::string path = home + "/" + nation + "/" + SheetFileName(spec, Scale100);
            Contact(spec, path, folder + "/" + nation + "-" + spec.name + ".png");
        }
    }
    return fs::exists(folder) ? 0 : 1;
}
