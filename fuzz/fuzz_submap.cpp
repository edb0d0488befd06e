// The submap editor's reading of a map file (MainWindow::ReadData in qxsub) over any bytes, in a headless
// window over the demo's maps folder: a sub-map file of a base map there, or a full map file, which
// becomes a new sub-map on the whole of the map of its name. A refused file leaves the sub-map shown as
// it was; a file taken is drawn, and what the editor then saves reads in the game as a sub-map, with the
// labels the editor shows.
#include "Control.h"
#include "FuzzHome.h"
#include "MainWindow.h"
#include "Map.h"
#include "MapEdit.h"

#include <QPixmap>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The labels inside a rectangle of a map: those the editor shows inside the sub-map's rectangle are those
// the game shows on the sub-map, whose labels lie relative to its corner. Labels outside, which the files
// may hold, are shown by neither.
int Inside(const Map& map, int x, int y, int width, int height) {
    int count = 0;
    for (const ListNode<MapLabel>* node = map.labels.head; node; node = node->next) {
        const MapLabel& label = node->value;
        count += label.x >= x && label.x < x + width && label.y >= y && label.y < y + height;
    }
    return count;
}

struct Editor {
    std::unique_ptr<qxsub::MainWindow> window;
    std::string valid = "0\nValcresse.map\n10 4 20 16\n3.5 2.25 1 2 1 Pont\n";

    Editor() {
        window = fuzzhome::ShownWindow<qxsub::MainWindow>(800, 600);
        if (!Read(valid))
            std::abort();
    }

    bool Read(const std::string& text) { return fuzzhome::ReadText(*window, text, "Scenarios/Fuzz.map"); }

    std::string Saved() { return fuzzhome::Saved(*window); }
};

Editor& TheEditor() {
    return fuzzhome::Kept<Editor>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Editor& editor = TheEditor();
    const std::string before = editor.Saved();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!editor.Read(text)) {
        if (editor.Saved() != before)
            std::abort();
        return 0;
    }
    editor.window->View()->grab();
    fuzzhome::Pump();
    const std::string saved = editor.Saved();
    Map game;
    std::istringstream savedIn(saved);
    if (!game.Read(savedIn))
        std::abort();
    const qxsub::Submap& sub = editor.window->Sub();
    if (Inside(game, 0, 0, game.width, game.height) !=
        Inside(editor.window->Engine(), sub.x, sub.y, sub.width, sub.height))
        std::abort();
    if (!editor.Read(editor.valid))
        std::abort();
    return 0;
}
