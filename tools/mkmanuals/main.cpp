// mkmanuals lays out the game's manuals from their texts in docs/manuals: a line "= title" names the
// manual, a line "# heading" starts a page and names it (a named destination), blank lines part
// paragraphs and a line "- item" is an item of a list. Each PDF file then gets its destinations.
//   mkmanuals <output folder> <texts folder>
#include "HelpCaptions.h"
#include "PdfDests.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <fstream>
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
    bool dialogPages; // a page for every Help caption
};
const Job Jobs[] = {
    {"user.txt", "user.pdf", true},
    {"started.txt", "started.pdf", false},
    {"vlr.txt", "vlr.pdf", false},
    {"notes.txt", "notes.pdf", false},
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
        } else if (line.empty() || line.starts_with("- ")) {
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
void AddDialogPages(Manual& manual) {
    for (const char* caption : helpcaptions::Captions) {
        bool found = false;
        for (const Section& section : manual.sections)
            found = found || section.heading == caption;
        if (found)
            continue;
        std::fprintf(stderr, "mkmanuals: warning: user.txt does not describe \"%s\"\n", caption);
        manual.sections.push_back(
            {caption,
             {"This dialog belongs to the command that opens it; the General Help describes the menus."}});
    }
}

class Layout {
public:
    explicit Layout(QPdfWriter& writer) : writer_(writer), painter_(&writer) {
        const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
        width_ = page.width();
        height_ = page.height();
    }

    // Starts a section on a new page; answers the page, from 0.
    int Heading(const std::string& title, const std::string& text) {
        if (started_)
            writer_.newPage();
        started_ = true;
        ++page_;
        y_ = 0;
        if (!title.empty())
            Text(title, 18, true, 0);
        Text(text, 14, true, 0);
        y_ += 6;
        return page_;
    }

    void Paragraph(const std::string& text) {
        if (text.starts_with("- "))
            Text("\u2022 " + text.substr(2), 10, false, 12);
        else
            Text(text, 10, false, 0);
        y_ += 5;
    }

private:
    void Text(const std::string& text, int points, bool bold, int indent) {
        QFont font("DejaVu Sans", points);
        font.setBold(bold);
        painter_.setFont(font);
        const QString line = QString::fromStdString(text);
        const QRect bounds =
            painter_.boundingRect(QRect(indent, 0, width_ - indent, height_), Qt::TextWordWrap, line);
        if (y_ > 0 && y_ + bounds.height() > height_) {
            writer_.newPage();
            ++page_;
            y_ = 0;
        }
        painter_.drawText(QRect(indent, y_, width_ - indent, bounds.height()), Qt::TextWordWrap, line);
        y_ += bounds.height();
    }

    QPdfWriter& writer_;
    QPainter painter_;
    int width_ = 0;
    int height_ = 0;
    int y_ = 0;
    int page_ = -1;
    bool started_ = false;
};

bool WriteManual(const Manual& manual, const QString& path,
                 std::vector<pdfdests::Destination>& destinations) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(QString::fromStdString(manual.title));
    writer.setCreator("mkmanuals");
    Layout layout(writer);
    for (size_t i = 0; i < manual.sections.size(); ++i) {
        const Section& section = manual.sections[i];
        const int page = layout.Heading(i == 0 ? manual.title : std::string(), section.heading);
        destinations.push_back({section.heading, page});
        for (const std::string& paragraph : section.paragraphs)
            layout.Paragraph(paragraph);
    }
    return true;
}

bool NameDestinations(const QString& path, const std::vector<pdfdests::Destination>& destinations) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::string pdf = file.readAll().toStdString();
    file.close();
    std::string error;
    if (!pdfdests::AppendDestinations(pdf, destinations, error)) {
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkmanuals <output folder> <texts folder>\n");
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
        if (job.dialogPages)
            AddDialogPages(manual);
        const QString path = output + "/" + job.pdf;
        std::vector<pdfdests::Destination> destinations;
        if (!WriteManual(manual, path, destinations) || !NameDestinations(path, destinations)) {
            std::fprintf(stderr, "mkmanuals: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
