// mkpictures draws the pictures of the manuals from the demo battle, offscreen, as the game draws them:
// the middle of the map, the unit panel of the fullest stack in its two views and the dialog that opens
// a battle.
//   mkpictures <data home> <media home> <output folder>
#include "Auxiliary.h"
#include "ChooseDialog.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "DefaultRules.h"
#include "Draw.h"
#include "GameSettings.h"
#include "HexInfo.h"
#include "Logging.h"
#include "Misc.h"
#include "PictureLook.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The map in its first view mode with the place names.
class PictureView : public Draw {
public:
    using Draw::Draw;
    void SetMode(int mode) { viewMode = mode; }
};

bool Save(const QImage& image, const QString& path) {
    if (image.save(path))
        return true;
    std::fprintf(stderr, "mkpictures: %s was not written\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkpictures <data home> <media home> <output folder>\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qx::_loglevel = 0;
    qx::_test_mode = true;
    ApplyTitle(0);
    qx::SetGameHomeDirectory(argv[1]);
    Control engine;
    const std::string scenario = std::string(argv[1]) + "/Scenarios/Valcresse.scn";
    std::ifstream file(scenario, std::ios::binary);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    const int byHand[2] = {0, 0};
    const bool clear[2] = {false, false};
    CharString opening;
    if (!file || !engine.New(in, byHand, clear, opening, 0)) {
        std::fprintf(stderr, "mkpictures: %s does not load\n", scenario.c_str());
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[3]);
    QTemporaryDir scratch;
    if (!QDir().mkpath(output) || !scratch.isValid()) {
        std::fprintf(stderr, "mkpictures: cannot make %s\n", argv[3]);
        return 1;
    }
    qx::SetGameHomeDirectory(argv[2]);
    PictureView view(&engine);
    view.LoadSymbolSheets();
    view.LoadBitmaps();
    view.LoadNationSheets();
    view.SetMode(1);
    // No profile is read: the options hold their defaults, the look of the game in a fresh profile.
    pictures::UseGameLook(view, GameSettings::Instance());
    const QPoint hex = pictures::FullestHex(engine);

    const std::string whole = scratch.filePath("map.png").toStdString();
    if (!view.SaveMapImage(whole))
        return 1;
    const QImage map(QString::fromStdString(whole));
    // The middle of the map: the town, the river and both armies' first lines.
    const QSize piece(640, 420);
    const QPoint centre(map.width() / 2, map.height() / 2 - piece.height() / 4);
    QRect area(centre - QPoint(piece.width() / 2, piece.height() / 2), piece);
    area.moveLeft(std::clamp(area.left(), 0, std::max(0, map.width() - piece.width())));
    area.moveTop(std::clamp(area.top(), 0, std::max(0, map.height() - piece.height())));
    if (!Save(map.copy(area), output + "/map.png"))
        return 1;

    HexInfo panel(&engine, &view);
    panel.resize(188, 900);
    panel.OnCreate();
    panel.SetPosition(HexInfo::Left);
    panel.Reset();
    panel.SetHexUnits(hex.x(), hex.y(), {0});
    const QRect drawn(0, 0, panel.width(), std::min(panel.height(), panel.Cursor().y()));
    const QImage normal = panel.Image().copy(drawn);
    panel.OnTabDown();
    const QImage alternate = panel.Image().copy(drawn);
    panel.OnTabUp();
    if (!Save(normal, output + "/panel.png") || !Save(alternate, output + "/panel-alternate.png"))
        return 1;

    ChooseDialog choose(DefaultOptionRules, false, nullptr);
    choose.SetMode(1, ChooseDialog::Automatic);
    choose.adjustSize();
    return Save(choose.grab().toImage(), output + "/choose.png") ? 0 : 1;
}
