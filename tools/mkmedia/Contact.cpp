/*
 * Draws contact sheets that pair each picture with its index or command number. WriteContactSheets
 * makes the folder first, then has the tool-bar strips drawn, then the map sheets and those of
 * three nations. Contact turns one sheet file into one picture and hides the sheet's background
 * colour so that the checkerboard shows through. The strips go another way: ToolBarContacts
 * describes them as StripSheet records, Buttons joins neighbouring pictures with the same command,
 * PlaceButtons spreads the buttons over rows, and StripContact runs that layout twice, once to
 * measure the image and once to paint it.
 */
#include "Contact.h"

#include "Media.h"
#include "Sheets.h"

#include <QFont>
#include <algorithm>
#include <filesystem>
#include <vector>

using namespace media;
namespace fs = std::filesystem;

namespace {

void Contact(const SheetSpec& spec, const std::string& path, const std::string& out) {
    QImage sheet(QString::fromStdString(path));
    // A sheet that is missing or unreadable is passed over without a message, and the other sheets
    // are still drawn.
    if (sheet.isNull())
        return;
    // The top-left pixel gives the background colour for the whole sheet, so it must not belong to
    // a drawing.
    const QRgb key = sheet.pixel(0, 0);
    // Small cells are enlarged more: 16 pixels wide become 64, 48 become 144, and 64 become 128.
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
            // Works on a copy with an alpha channel: writing 0 makes a background pixel fully
            // transparent, which a format without alpha couldn't hold. The masks leave alpha out
            // of the comparison, so only red, green and blue count.
            QImage cell = sheet.copy(src).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    if ((cell.pixel(x, y) & 0xffffff) == (key & 0xffffff))
                        cell.setPixel(x, y, 0);
            p.drawImage(dst, cell);
            p.setPen(QColor(60, 60, 60));
            // Symbol sheets count straight on: with 12 columns, row 2 column 3 reads 27. Other
            // sheets show column,row, here 3,2.
            p.drawText(QRect(col * cw + 2, row * ch, cw, label), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(spec.cols == SymbolColumns ? row * SymbolColumns + col : col) +
                           (spec.cols == SymbolColumns ? QString() : QString(",%1").arg(row)));
        }
    }
    p.end();
    image.save(QString::fromStdString(out), "PNG");
}

// One strip of tool-bar pictures, read from the built-in resources.
struct StripSheet {
    int resource;
    std::string title;
    std::vector<int> ids; // the command of each picture
    int size;
    bool twoRows;
};

// A button of a strip: its command and its pictures (a command given several times in a row is one wide
// button, its word running across its pictures).
struct StripButton {
    int id;
    int first;
    int count;
};

std::vector<StripButton> Buttons(const std::vector<int>& ids) {
    std::vector<StripButton> buttons;
    // Only neighbours are joined: 5, 5, 7, 5 gives button 5 at picture 0 with two pictures, 7 at 2
    // and a second 5 at 3.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!buttons.empty() && ids[i] == buttons.back().id)
            ++buttons.back().count;
        else
            buttons.push_back({ids[i], static_cast<int>(i), 1});
    }
    return buttons;
}

// Where each button of a strip stands on rows of at most PerRow pictures, a button never split between
// rows; the number of rows.
int PlaceButtons(const std::vector<StripButton>& buttons, int perRow, std::vector<QPoint>& at) {
    // Appends to at, one column and row per button, so the caller passes it in empty.
    int col = 0, row = 0;
    for (const StripButton& b : buttons) {
        // With 24 to a row, a two-picture button at column 23 moves to the next row. The test for
        // col > 0 keeps a button wider than a whole row from leaving an empty row before it.
        if (col > 0 && col + b.count > perRow) {
            col = 0;
            ++row;
        }
        at.push_back({col, row});
        col += b.count;
    }
    return buttons.empty() ? 0 : row + 1;
}

// The strips doubled in size, a row of at most 24 pictures under each button's command number (the
// pressed pictures of a drawn bar under the others).
void StripContact(const std::vector<StripSheet>& strips, const std::string& resources,
                  const std::string& out) {
    constexpr int PerRow = 24, Zoom = 2, Label = 12, Title = 18;
    int width = 0, height = 0;
    for (const StripSheet& s : strips) {
        std::vector<QPoint> at;
        const int rows = PlaceButtons(Buttons(s.ids), PerRow, at);
        width = std::max(width, std::min(PerRow, static_cast<int>(s.ids.size())) * (s.size * Zoom + 4));
        // Must add up the same way as y does in the painting loop below, or the last strips would
        // fall outside the image.
        height += Title + rows * (Label + (s.twoRows ? 2 : 1) * s.size * Zoom + 4);
    }
    // A size of zero would give a null image that can't be painted on.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QPainter p(&image);
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    int y = 0;
    for (const StripSheet& s : strips) {
        const QImage strip(QString::fromStdString(resources + "/" + std::to_string(s.resource) + ".bmp"));
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(20, 20, 20));
        p.drawText(QRect(2, y, image.width(), Title), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(s.title));
        font.setBold(false);
        p.setFont(font);
        y += Title;
        const int cw = s.size * Zoom + 4, ch = Label + (s.twoRows ? 2 : 1) * s.size * Zoom + 4;
        const std::vector<StripButton> buttons = Buttons(s.ids);
        std::vector<QPoint> at;
        const int rows = PlaceButtons(buttons, PerRow, at);
        for (size_t b = 0; b < buttons.size(); ++b) {
            const int x = at[b].x() * cw;
            const int top = y + at[b].y() * ch;
            const int wide = buttons[b].count * s.size;
            p.setPen(QColor(60, 60, 60));
            p.drawText(QRect(x + 2, top, buttons[b].count * cw, Label), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(buttons[b].id));
            // The source counts pictures in the strip file, where they stand side by side, not
            // places on the contact sheet. A button of two 16-pixel pictures is copied as one
            // piece, 64 pixels wide after doubling, without the 4-pixel gap between them.
            const QRect source(buttons[b].first * s.size, 0, wide, (s.twoRows ? 2 : 1) * s.size);
            p.drawImage(QRect(x + 2, top + Label, wide * Zoom, source.height() * Zoom), strip, source);
        }
        y += rows * ch;
    }
    p.end();
    image.save(QString::fromStdString(out), "PNG");
}

void ToolBarContacts(const std::string& resources, const std::string& folder) {
    static const char* const Sizes[3] = {"small", "medium", "large"};
    static const char* const Categories[ToolBarCategories] = {"All",    "Unit", "Combat",   "Engineer",
                                                              "Report", "Map",  "Highlight"};
    const std::vector<int> statics(ToolBarStaticCommands.begin(), ToolBarStaticCommands.end());
    std::vector<StripSheet> bars;
    for (size_t t = 0; t < 3; ++t)
        bars.push_back({ToolBarStaticIds[t], std::string("The game's static bar, ") + Sizes[t], statics,
                        ToolBarImageSizes[t], false});
    bars.push_back({EditorToolBarId,
                    "The scenario editor's bar",
                    {EditorToolBarCommands.begin(), EditorToolBarCommands.end()},
                    ToolBarImageSizes[0],
                    false});
    bars.push_back({SubmapToolBarId,
                    "The submap editor's bar",
                    {SubmapToolBarCommands.begin(), SubmapToolBarCommands.end()},
                    ToolBarImageSizes[0],
                    false});
    StripContact(bars, resources, folder + "/ToolBars.png");
    for (size_t t = 0; t < 3; ++t) {
        std::vector<StripSheet> drawn;
        // The strips of one size have consecutive resource numbers, so category 2 is found at the
        // first id plus 2. Both picture rows are shown here.
        for (int c = 0; c < ToolBarCategories; ++c)
            drawn.push_back({DrawnStripFirstIds[t] + c,
                             std::string("The game's drawn bar, ") + Sizes[t] + ", category " + Categories[c],
                             DrawnStripCommands(c), DrawnImageSizes[t], true});
        StripContact(drawn, resources, folder + "/ToolBarsDrawn-" + Sizes[t] + ".png");
    }
}

} // namespace

int WriteContactSheets(const std::string& home, const std::string& resources, const std::string& folder) {
    MakeFolder(folder);
    ToolBarContacts(resources, folder);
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
    // Tells only whether the folder exists; sheets skipped on the way don't change the result.
    return fs::exists(folder) ? 0 : 1;
}
