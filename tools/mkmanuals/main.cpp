// mkmanuals lays out the manuals from their texts in docs/manuals: a line "= title" names the
// manual, a line "# heading" starts a section and names its place (a named destination and a bookmark),
// blank lines part paragraphs, a line "- item" is an item of a list and a line "! picture.png caption"
// shows a picture of the pictures folder. Each PDF file then gets its destinations and its outline.
//   mkmanuals <output folder> <texts folder> <pictures folder>
#include "ContentsLine.h"
#include "EditorHelpCaptions.h"
#include "HeadingRoom.h"
#include "HelpCaptions.h"
#include "PdfDests.h"
#include "SubmapHelpCaptions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Section {
    std::string heading;
    std::vector<std::string> paragraphs; // a list item starts with "- "
};

struct Manual {
    std::string title;
    std::vector<Section> sections;
};

struct Job {
    const char* text;
    const char* pdf;
    std::span<const char* const> captions; // a page for every one: the Help buttons open them
};
const Job Jobs[] = {
    {"user.txt", "user.pdf", helpcaptions::Captions},
    {"started.txt", "started.pdf", {}},
    {"vlr.txt", "vlr.pdf", {}},
    {"notes.txt", "notes.pdf", {}},
    {"qxparam.txt", "qxparam.pdf", {}},
    {"vlredit.txt", "vlredit.pdf", edit::helpcaptions::Captions},
    {"qxsub.txt", "qxsub.pdf", qxsub::helpcaptions::Captions},
};

bool ReadManual(const std::string& path, Manual& manual) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    std::string paragraph;
    const auto endParagraph = [&]() {
        if (!paragraph.empty() && !manual.sections.empty())
            manual.sections.back().paragraphs.push_back(paragraph);
        paragraph.clear();
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("= ")) {
            manual.title = line.substr(2);
        } else if (line.starts_with("# ")) {
            endParagraph();
            manual.sections.push_back({line.substr(2), {}});
        } else if (line.empty() || line.starts_with("- ") || line.starts_with("! ")) {
            endParagraph();
            paragraph = line;
        } else {
            paragraph += paragraph.empty() ? line : " " + line;
        }
    }
    endParagraph();
    return true;
}

// Pages for the Help captions the texts do not describe yet, so that no Help button misses its page.
void AddDialogPages(Manual& manual, const Job& job) {
    for (const char* caption : job.captions) {
        bool found = false;
        for (const Section& section : manual.sections)
            found = found || section.heading == caption;
        if (found)
            continue;
        std::fprintf(stderr, "mkmanuals: warning: %s does not describe \"%s\"\n", job.text, caption);
        manual.sections.push_back(
            {caption,
             {"This dialog belongs to the command that opens it; the General Help describes the menus."}});
    }
}

// The manual laid out as a person reads it: the title and the contents first, then the sections one
// after the other, a heading flowing on the page unless it would stand at a page's foot; a page number
// under every page. Sizes are in points (the writer runs at 72 dots an inch).
class Layout {
public:
    Layout(QPdfWriter& writer, const QString& pictures)
        : writer_(writer), painter_(&writer), pictures_(pictures) {
        const QPageLayout page = writer.pageLayout();
        const QRect paint = page.paintRectPixels(writer.resolution());
        width_ = paint.width();
        height_ = paint.height();
        top_ = page.paintRectPoints().top();
        pageHeight_ = page.fullRectPoints().height();
    }

    // The title on the first page and the contents under it: each heading with the page it opens on.
    void Front(const std::string& title, const std::vector<std::string>& headings,
               const std::vector<int>& pages) {
        Text(title, 20, true, 0, Qt::AlignLeft);
        y_ += 6;
        Rule();
        y_ += 10;
        Text("Contents", 13, true, 0, Qt::AlignLeft);
        y_ += 4;
        // One column when the contents fit under the title, else two.
        const QFont font = Font(headings.size() > 24 ? 9 : 10, false);
        const int line = LineHeight(font) + 2;
        const int count = static_cast<int>(headings.size());
        const int columns = y_ + count * line > height_ ? 2 : 1;
        const int rows = (count + columns - 1) / columns;
        const int columnWidth = (width_ - 12) / columns;
        for (int row = 0; row < rows; ++row) {
            Room(line);
            painter_.setFont(font);
            for (int column = 0; column < columns; ++column) {
                const int i = column * rows + row;
                if (i >= count)
                    break;
                const QRect place(12 + column * columnWidth, y_, columnWidth - (columns > 1 ? 12 : 0), line);
                const manuals::ContentsLine entry = manuals::LayOutContentsLine(
                    QFontMetrics(font, painter_.device()), place, headings[static_cast<size_t>(i)],
                    pages[static_cast<size_t>(i)] + 1);
                painter_.drawText(entry.headingPlace, Qt::AlignLeft | Qt::AlignVCenter, entry.heading);
                painter_.drawText(entry.numberPlace, Qt::AlignRight | Qt::AlignVCenter, entry.number);
            }
            y_ += line;
        }
        NewPage();
    }

    // Answers where the heading stands: its page from 0 and its height from the page's foot. A heading
    // stays with what follows it: its first paragraph, which is never parted across pages, and a picture
    // right after that paragraph, or its first picture whole; a Help button opening at the heading would
    // otherwise show a page with nothing under it.
    pdfdests::Place Heading(const std::string& text, const std::vector<std::string>& following) {
        std::vector<manuals::Block> blocks;
        for (size_t i = 0; i < following.size() && i < 2; ++i) {
            const std::string& next = following[i];
            if (next.starts_with("! "))
                blocks.push_back({PictureHeight(next.substr(2)), true});
            else
                blocks.push_back(
                    {Measure(next, Font(10, false), next.starts_with("- ") ? 12 : 0) + 5, false});
        }
        const int needed = manuals::HeadingRoom(Measure(text, Font(13, true), 0) + 5, blocks, height_ - 14);
        if (y_ > 0) {
            if (y_ + 14 + needed > height_)
                NewPage();
            else
                y_ += 14;
        }
        const pdfdests::Place place{page_, pageHeight_ - top_ - y_ + 4};
        Text(text, 13, true, 0, Qt::AlignLeft);
        y_ += 5;
        return place;
    }

    void Paragraph(const std::string& text) {
        if (text.starts_with("! ")) {
            Picture(text.substr(2));
            return;
        }
        if (text.starts_with("- "))
            Text("\u2022 " + text.substr(2), 10, false, 12, Qt::AlignLeft);
        else
            Text(text, 10, false, 0, Qt::AlignLeft);
        y_ += 5;
    }

    void Finish() { Footer(); }

    int Pages() const { return page_ + 1; }
    bool Failed() const { return failed_; }

private:
    static QFont Font(int points, bool bold) {
        QFont font("DejaVu Sans");
        font.setPointSize(points);
        font.setBold(bold);
        return font;
    }

    // On the page, not on the screen: the writer has its own resolution.
    int LineHeight(const QFont& font) const { return QFontMetrics(font, painter_.device()).height(); }

    void Footer() {
        painter_.setFont(Font(8, false));
        painter_.setPen(Qt::darkGray);
        painter_.drawText(QRect(0, height_ + 8, width_, 14), Qt::AlignHCenter | Qt::AlignTop,
                          QString::number(page_ + 1));
        painter_.setPen(Qt::black);
    }

    int Measure(const std::string& text, const QFont& font, int indent) {
        painter_.setFont(font);
        return painter_
            .boundingRect(QRect(indent, 0, width_ - indent, height_), Qt::TextWordWrap,
                          QString::fromStdString(text))
            .height();
    }

    void NewPage() {
        Footer();
        writer_.newPage();
        ++page_;
        y_ = 0;
    }

    // "! name.png caption": a picture of the pictures folder, no wider than the text nor taller than half
    // a page, centred, with its caption under it.
    void Picture(const std::string& line) {
        const size_t blank = line.find(' ');
        const std::string name = line.substr(0, blank);
        const std::string caption = blank == std::string::npos ? "" : line.substr(blank + 1);
        const QImage image(pictures_ + "/" + QString::fromStdString(name));
        if (image.isNull()) {
            std::fprintf(stderr, "mkmanuals: the picture %s is missing\n", name.c_str());
            failed_ = true;
            return;
        }
        const QSize size = PictureSize(image);
        Room(size.height() + Measure(caption, Font(8, false), 0) + 4);
        const QRect place((width_ - size.width()) / 2, y_, size.width(), size.height());
        painter_.drawImage(place, image);
        painter_.setPen(Qt::gray);
        painter_.drawRect(place.adjusted(0, 0, -1, -1));
        painter_.setPen(Qt::black);
        y_ += size.height() + 4;
        QFont font = Font(8, false);
        font.setItalic(true);
        painter_.setFont(font);
        const QRect bounds =
            painter_.boundingRect(QRect(0, y_, width_, height_), Qt::TextWordWrap | Qt::AlignHCenter,
                                  QString::fromStdString(caption));
        painter_.drawText(QRect(0, y_, width_, bounds.height()), Qt::TextWordWrap | Qt::AlignHCenter,
                          QString::fromStdString(caption));
        y_ += bounds.height() + 8;
    }

    // The points a picture line takes on the page, its caption included; 0 for a missing picture.
    int PictureHeight(const std::string& line) {
        const size_t blank = line.find(' ');
        const QImage image(pictures_ + "/" + QString::fromStdString(line.substr(0, blank)));
        if (image.isNull())
            return 0;
        const std::string caption = blank == std::string::npos ? "" : line.substr(blank + 1);
        return PictureSize(image).height() + 4 + Measure(caption, Font(8, false), 0) + 8;
    }

    // No wider than the text nor taller than half a page, and never enlarged.
    QSize PictureSize(const QImage& image) const {
        QSize size = image.size();
        size.scale(QSize(width_, height_ / 2), Qt::KeepAspectRatio);
        return size.width() > image.width() ? image.size() : size;
    }

    // A new page unless so many points are left on this one.
    void Room(int needed) {
        if (y_ > 0 && y_ + needed > height_)
            NewPage();
    }

    void Rule() {
        painter_.setPen(QPen(Qt::darkGray, 0.5));
        painter_.drawLine(0, y_, width_, y_);
        painter_.setPen(Qt::black);
    }

    void Text(const std::string& text, int points, bool bold, int indent, int align) {
        const QFont font = Font(points, bold);
        const int height = Measure(text, font, indent);
        Room(height);
        painter_.setFont(font);
        painter_.drawText(QRect(indent, y_, width_ - indent, height), Qt::TextWordWrap | align,
                          QString::fromStdString(text));
        y_ += height;
    }

    QPdfWriter& writer_;
    QPainter painter_;
    QString pictures_;
    int width_ = 0;
    int height_ = 0;
    double top_ = 0;        // the paint area's top, in points from the page's top
    double pageHeight_ = 0; // in points
    int y_ = 0;
    int page_ = 0;
    bool failed_ = false;
};

// One layout of the manual into the writer, with the contents naming the given pages; the places of
// the headings in their order.
std::vector<pdfdests::Place> LayOut(QPdfWriter& writer, const Manual& manual, const QString& pictures,
                                    const std::vector<int>& pages, bool& failed) {
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(15, 15, 15, 18), QPageLayout::Millimeter);
    writer.setTitle(QString::fromStdString(manual.title));
    writer.setCreator("mkmanuals");
    std::vector<std::string> headings;
    for (const Section& section : manual.sections)
        headings.push_back(section.heading);
    Layout layout(writer, pictures);
    layout.Front(manual.title, headings, pages);
    std::vector<pdfdests::Place> places;
    for (const Section& section : manual.sections) {
        places.push_back(layout.Heading(section.heading, section.paragraphs));
        for (const std::string& paragraph : section.paragraphs)
            layout.Paragraph(paragraph);
    }
    layout.Finish();
    failed = failed || layout.Failed();
    return places;
}

// Lays the manual out twice: the first time tells the pages of the headings, which the contents of the
// second show. The contents take the same room both times, so the pages do not move.
bool WriteManual(const Manual& manual, const QString& path, const QString& pictures,
                 std::vector<pdfdests::Destination>& destinations) {
    bool failed = false;
    std::vector<int> pages(manual.sections.size(), 0);
    {
        QBuffer trial;
        trial.open(QIODevice::WriteOnly);
        QPdfWriter writer(&trial);
        const std::vector<pdfdests::Place> places = LayOut(writer, manual, pictures, pages, failed);
        for (size_t i = 0; i < places.size(); ++i)
            pages[i] = places[i].page;
    }
    QPdfWriter writer(path);
    const std::vector<pdfdests::Place> places = LayOut(writer, manual, pictures, pages, failed);
    for (size_t i = 0; i < places.size(); ++i)
        destinations.push_back({manual.sections[i].heading, places[i].page, places[i].top});
    return !failed;
}

bool NameDestinations(const QString& path, const std::vector<pdfdests::Destination>& destinations) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::string pdf = file.readAll().toStdString();
    file.close();
    std::string error;
    if (!pdfdests::AppendDestinations(pdf, destinations, true, error)) {
        std::fprintf(stderr, "mkmanuals: %s: %s\n", qPrintable(path), error.c_str());
        return false;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(pdf.data(), static_cast<qint64>(pdf.size())) == static_cast<qint64>(pdf.size());
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkmanuals <output folder> <texts folder> <pictures folder>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "mkmanuals: cannot make %s\n", argv[1]);
        return 1;
    }
    for (const Job& job : Jobs) {
        Manual manual;
        const std::string source = std::string(argv[2]) + "/" + job.text;
        if (!ReadManual(source, manual) || manual.sections.empty()) {
            std::fprintf(stderr, "mkmanuals: %s has no sections\n", source.c_str());
            return 1;
        }
        AddDialogPages(manual, job);
        const QString path = output + "/" + job.pdf;
        std::vector<pdfdests::Destination> destinations;
        if (!WriteManual(manual, path, QString::fromLocal8Bit(argv[3]), destinations) ||
            !NameDestinations(path, destinations)) {
            std::fprintf(stderr, "mkmanuals: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
