// mapsnap: draws the whole map of a scenario in one view mode and writes the picture, as the game's
// snapshot command does. The text data and the pictures may lie in different home folders.
//   mapsnap <data home> <media home> <scenario, e.g. Scenarios/Valcresse.scn> <mode 0-4> <out.jpg|png|bmp>
//           [labels]
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "Logging.h"
#include "Misc.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The view mode is reached only through the view's own mode changes.
class SnapshotView : public Draw {
public:
    using Draw::Draw;
    void SetMode(int mode) { viewMode = mode; }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: mapsnap <data home> <media home> <scenario> <mode 0-4> <out file> [labels]\n");
        return 2;
    }
    const int mode = std::atoi(argv[4]);
    if (mode < 0 || mode > 4) {
        std::fprintf(stderr, "mapsnap: the view mode is 0 to 4\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    qx::_loglevel = 0;
    qx::_test_mode = true;
    ApplyTitle(0);
    qx::SetGameHomeDirectory(argv[1]);
    Control engine;
    std::ifstream file(std::string(argv[1]) + "/" + argv[3], std::ios::binary);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    const int byHand[2] = {0, 0};
    const bool clear[2] = {false, false};
    CharString opening;
    if (!file || !engine.New(in, byHand, clear, opening, 0)) {
        std::fprintf(stderr, "mapsnap: %s/%s does not load\n", argv[1], argv[3]);
        return 1;
    }
    qx::SetGameHomeDirectory(argv[2]);
    SnapshotView view(&engine);
    view.LoadSymbolSheets();
    view.LoadBitmaps();
    view.SetMode(mode);
    if (argc > 6 && std::string(argv[6]) == "labels")
        view.SetLabelMode(1, false);
    if (!view.SaveMapImage(argv[5])) {
        std::fprintf(stderr, "mapsnap: %s was not written\n", argv[5]);
        return 1;
    }
    std::printf("%s: %d x %d pixels\n", argv[5], view.MapPixelWidth(), view.MapPixelHeight());
    return 0;
}
