// The pictures the game window draws from (the map view's sprite sheets, the nations' symbol and counter
// sheets, the hex panel's pictures) over any bytes, in the game window of the demo battle over the
// generated media. The first two bytes choose the picture (their value modulo the count of the pictures
// of the map, the panel and the demo's nations), the rest stands for its file: the window loads its
// pictures again, draws the map whole and shows the fullest hex in the panel in each of its positions,
// without reading outside what it loaded. The generated picture is put back after each input.
#include "Control.h"
#include "Draw.h"
#include "FuzzWindow.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "MediaLayout.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Media {
    std::vector<fs::path> pictures; // relative to the media folder
    QPoint fullest{-1, -1};
};

// The folders named become the home's own, made of links to each of their files, so that one file in them
// can stand in for a while; everything else of the media is linked whole.
void LinkMedia(const fs::path& media, const fs::path& home, const std::set<std::string>& own,
               const fs::path& below = {}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(media / below)) {
        const fs::path relative = below / entry.path().filename();
        if (entry.is_directory() && own.count(relative.string())) {
            fs::create_directories(home / relative);
            LinkMedia(media, home, own, relative);
        } else if (!fs::exists(fs::symlink_status(home / relative))) {
            fs::create_symlink(entry.path(), home / relative);
        }
    }
}

void LoadAll(MainWindow& window) {
    Draw& view = *window.View();
    view.LoadBitmaps();
    view.LoadSymbolSheets();
    view.LoadNationSheets();
    view.LoadCounterSheets();
    window.Panel()->LoadAllPictures();
}

// Loads again only what a picture of the folder goes into: the map's sheets, or the panel's pictures, or
// a nation's sheets and pictures.
void LoadFolder(MainWindow& window, const fs::path& relative) {
    const std::string folder = relative.begin()->string();
    Draw& view = *window.View();
    if (folder == media::MapFolder) {
        view.LoadBitmaps();
        view.LoadSymbolSheets();
    } else if (folder != media::InfoFolder) {
        view.LoadNationSheets();
        view.LoadCounterSheets();
    }
    if (folder != media::MapFolder)
        window.Panel()->LoadAllPictures();
}

Media MakeMedia(MainWindow& window) {
    Media made;
    const Control& engine = window.Engine();
    std::set<std::string> own = {media::MapFolder, media::InfoFolder};
    int most = 0;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            int count = 0;
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next, ++count)
                if (node->value.unit)
                    own.insert(NationKeyword(node->value.unit->nation));
            if (count > most) {
                most = count;
                made.fullest = QPoint(x, y);
            }
        }
    }
    const fs::path media(QX_MEDIA_HOME);
    for (const std::string& folder : std::set<std::string>(own)) {
        if (fs::is_directory(media / folder / media::UnitsFolder))
            own.insert((fs::path(folder) / media::UnitsFolder).string());
    }
    for (const std::string& folder : own) {
        if (!fs::is_directory(media / folder))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(media / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".bmp")
                made.pictures.push_back(fs::relative(entry.path(), media));
    }
    std::sort(made.pictures.begin(), made.pictures.end());
    LinkMedia(media, fuzzwindow::Home(), own);
    LoadAll(window);
    return made;
}

void Write(const fs::path& path, const uint8_t* data, size_t size) {
    fs::remove(path);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void DrawEverything(MainWindow& window, QPoint fullest) {
    Draw& view = *window.View();
    QImage image(view.MapPixelWidth(), view.MapPixelHeight(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter dc(&image);
        view.DrawLayers(dc, image.rect());
    }
    view.RedrawAll();
    window.grab();
    HexInfo& panel = *window.Panel();
    for (const int position : {HexInfo::Left, HexInfo::Right, HexInfo::Top, HexInfo::Bottom}) {
        panel.SetPosition(position);
        panel.Reset();
        panel.SetHexUnits(fullest.x(), fullest.y(), {0});
        panel.OnTabDown();
        panel.OnTabUp();
        panel.grab();
    }
    fuzzwindow::Pump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int initialized = fuzzwindow::Initialize([](const std::string&) {});
    (void)initialized;
    MainWindow& window = fuzzwindow::Window();
    static const Media media = MakeMedia(window);
    if (size < 2 || media.pictures.empty())
        return 0;
    const fs::path& relative = media.pictures[(data[0] | data[1] << 8) % media.pictures.size()];
    const fs::path home(fuzzwindow::Home());
    Write(home / relative, data + 2, size - 2);
    LoadFolder(window, relative);
    DrawEverything(window, media.fullest);
    fs::remove(home / relative);
    fs::create_symlink(fs::path(QX_MEDIA_HOME) / relative, home / relative);
    LoadFolder(window, relative);
    return 0;
}
