// The manuals' pictures show the map and its counters as the game shows them in a fresh profile: the
// picture tool's look against a fresh game window's, setting by setting and drawn with the title's media.
#ifdef QX_PICTURE_LOOK
#include "PictureLook.h"

#include "Draw.h"
#include "GameSettings.h"
#include "HexInfo.h"
#include "TvkTestSupport.h"

#include <QImage>
#include <algorithm>
#include <functional>
#include <string>

namespace {

// The test draws one engine's state through two Draw objects, the game window's and one set up for
// the pictures, so the helpers take the view as a parameter and do the same steps for both.
class PictureLookTest : public tvktest::WindowFixture {
protected:
    // The view's map and the panel of the hex's stack, drawn with the sheets of the title's media.
    QImage MapOf(Draw& view, const std::string& name) {
        // The name keeps the two maps in separate files of the fixture's home directory. Both
        // images are brought to Format_RGB32 because QImage counts images of different formats as
        // unequal.
        const std::string path = home + "/" + name + ".png";
        EXPECT_TRUE(view.SaveMapImage(path));
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }
    // Builds a panel of its own at a fixed size, not the window's, so that both views draw the
    // stack into the same room.
    static QImage PanelOf(Control& engine, Draw& view, QPoint hex) {
        HexInfo panel(&engine, &view);
        panel.resize(188, 900);
        panel.OnCreate();
        panel.SetPosition(HexInfo::Left);
        panel.Reset();
        panel.SetHexUnits(hex.x(), hex.y(), {0});
        // The copy ends at the panel's cursor row, or at the bottom edge if that comes first: a
        // cursor at y 300 keeps 300 rows of the panel.
        const QRect drawn(0, 0, panel.width(), std::min(panel.height(), panel.Cursor().y()));
        return panel.Image().copy(drawn).convertToFormat(QImage::Format_RGB32);
    }
    static void LoadSheets(Draw& view) {
        view.LoadSymbolSheets();
        view.LoadBitmaps();
        view.LoadNationSheets();
    }
};

TEST_F(PictureLookTest, ThePicturesHaveTheLookOfAFreshProfilesGame) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    Control& engine = window.Engine();
    Draw& game = *window.View();
    Draw picture(&engine);
    // The second view takes the game's mode first, so that a difference between the maps below
    // comes from the look and not from the mode.
    picture.SetViewModeAt(game.ViewMode(), 0, 0);
    pictures::UseGameLook(picture, GameSettings::Instance());

    // The answers are turned into int so that one function type serves the on/off settings, as 0
    // or 1, and the label mode alike.
    struct Setting {
        const char* name;
        std::function<int(const Draw&)> value;
    };
    const Setting settings[] = {
        {"unit icons", [](const Draw& view) { return view.UnitIconsOn(); }},
        {"divisional markings", [](const Draw& view) { return view.DivisionalMarkingsOn(); }},
        {"label style", [](const Draw& view) { return view.ShowsAltLabelStyle(); }},
        {"3D counters", [](const Draw& view) { return view.Counters3DOn(); }},
        {"highlight", [](const Draw& view) { return view.AltHighlightOn(); }},
        {"hex outlines", [](const Draw& view) { return view.ShowsHexOutlines(); }},
        {"slopes", [](const Draw& view) { return view.ShowsSlopes(); }},
        {"contours", [](const Draw& view) { return view.ShowsContours(); }},
        {"areas", [](const Draw& view) { return view.ShowsAreas(); }},
        {"night shading", [](const Draw& view) { return view.ShowsNightShading(); }},
        {"place names", [](const Draw& view) { return view.LabelMode(); }},
    };
    for (const Setting& setting : settings)
        EXPECT_EQ(setting.value(picture), setting.value(game)) << setting.name;

    // The game home points at the title's media just while both views load their sheets, and is
    // back at the fixture's before the pictures are drawn.
    qx::SetGameHomeDirectory(QX_MEDIA_HOME);
    LoadSheets(game);
    LoadSheets(picture);
    qx::SetGameHomeDirectory(home);
    // Both panels must show the same hex. The images are compared inside EXPECT_TRUE, so a failure
    // prints the sentence and not the image objects.
    const QPoint stack = pictures::FullestHex(engine);
    EXPECT_TRUE(MapOf(picture, "picture") == MapOf(game, "game")) << "the map drawn for the manuals differs";
    EXPECT_TRUE(PanelOf(engine, picture, stack) == PanelOf(engine, game, stack))
        << "the counters drawn for the manuals differ";
}

} // namespace
#endif
