// What the window shows once a battle is read is the read battle's: its status line, weather, panel and
// A/I sides, whatever battle the window held before, and the same every time the same file is read. A
// saved battle named where a scenario is expected (on the command line, in File > New) goes on where it
// was saved, as File > Open reads it: no side is asked again, no report opens, the weather is the file's
// and the battle keeps its file.
#include "BattleStateSupport.h"
#include "Draw.h"
#include "HexInfo.h"
#include "MapStatus.h"
#include "PhaseDialog.h"
#include "StatusMenu.h"
#include "TvkTestSupport.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// What a person sees of a battle in the window.
struct Shown {
    std::string status;
    std::string title;
    std::string weather;
    int groundSheets = -1;
    int hexX = -1;
    int hexY = -1;
    int panelX = -1;
    int panelY = -1;
    std::string sides; // the A/I menu's checked side entries
    std::string menus; // the menu bar's titles
    bool reportShown = false;
    std::string state;

    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "status \"" << shown.status << "\", title \"" << shown.title << "\", sheets "
               << shown.groundSheets << ", menus " << shown.menus << ", hex (" << shown.hexX << ","
               << shown.hexY << "), panel (" << shown.panelX << "," << shown.panelY << "), sides "
               << shown.sides << ", report " << shown.reportShown << "\nweather:\n"
               << shown.weather;
}

class ShownAfterRead : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        for (const char* sub : {"Data", "Scenarios"})
            fs::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub, fs::copy_options::recursive);
        fs::create_directories(home + "/Saves");
        // Battle Y: played in phases, a storm over mud in poor sight, the Allied side the computer's;
        // battle X: without phases, fair weather, later in the day, both sides the person's.
        SaveBattle("y.btl", [](Control& engine) {
            engine.optionFlags |= OptionManualDefensiveFire;
            engine.groundFlags |= GroundStorm;
            engine.condition = ConditionMud;
            engine.visibility = 2;
            engine.SetAI(0, false);
        });
        SaveBattle("x.btl", [](Control& engine) {
            engine.optionFlags &= ~static_cast<uint32_t>(OptionManualDefensiveFire);
            engine.groundFlags &= ~static_cast<uint32_t>(GroundStorm);
            engine.condition = ConditionNormal;
            engine.turn += 1;
        });
        // Battle S: X in a storm, for the starts that would draw the weather again.
        SaveBattle("s.btl", [](Control& engine) {
            engine.groundFlags |= GroundStorm;
            engine.condition = ConditionSoft;
            engine.turn += 1;
        });
    }

    void SaveBattle(const std::string& name, const std::function<void(Control&)>& change) {
        MainWindow& maker = MakeWindow();
        LoadDemo(maker);
        change(maker.Engine());
        std::ostringstream out;
        ASSERT_TRUE(maker.Engine().Write(out));
        test_support::WriteText(home + "/Saves/" + name, out.str());
        windows.pop_back();
    }

    MainWindow& ShownStarted(MainWindow& window) {
        window.SetPlayMode(ModemMenu::NoMode);
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
        return window;
    }

    // A window on the demo scenario, as a battle in play before the read.
    MainWindow& DemoWindow() {
        MainWindow& window = ShowDemo(MakeWindow());
        window.SetPlayMode(ModemMenu::NoMode);
        return window;
    }

    void Open(MainWindow& window, const std::string& name) {
        window.XCWindow::SetModified(false);
        ui.AnswerFile(home + "/Saves/" + name);
        ASSERT_TRUE(window.Commands().Execute(102));
        ASSERT_EQ(fs::weakly_canonical(home + "/Saves/" + name),
                  fs::weakly_canonical(window.Filename().c_str()));
    }

    static Shown Seen(MainWindow& window) {
        Shown shown;
        Control& engine = window.Engine();
        shown.status = window.StatusBar()->PaneText(0).toStdString();
        shown.title = window.windowTitle().toStdString();
        shown.weather = StatusMenu::WeatherReport(engine);
        shown.groundSheets = window.View()->GroundCondition();
        shown.hexX = window.View()->CurrentX();
        shown.hexY = window.View()->CurrentY();
        shown.panelX = window.Panel()->ShownHex().x();
        shown.panelY = window.Panel()->ShownHex().y();
        for (int id = 1100; id <= 1105; ++id) {
            window.Commands().Update(id);
            if (window.Commands().Action(id)->isChecked())
                shown.sides += std::to_string(id) + " ";
        }
        for (const QAction* menu : window.menuBar()->actions())
            shown.menus += menu->text().toStdString() + " ";
        shown.reportShown = window.Phases()->isVisible();
        shown.state = tvktest::NormalState(engine);
        return shown;
    }
};

// Battle X read after battle Y shows what X read into a fresh window shows, and reading X again and again
// shows it the same: nothing of Y's weather, sight, sides or report stays, and nothing is drawn anew.
TEST_F(ShownAfterRead, ABattleReadAfterAnotherShowsWhatItShowsReadFresh) {
    MainWindow& fresh = DemoWindow();
    Open(fresh, "x.btl");
    const Shown x = Seen(fresh);
    EXPECT_EQ(x.status.find("STORM"), std::string::npos) << x;
    EXPECT_FALSE(x.reportShown);

    MainWindow& window = DemoWindow();
    Open(window, "y.btl");
    const Shown y = Seen(window);
    ASSERT_NE(y.status.find("STORM"), std::string::npos) << y;
    ASSERT_NE(y.sides, x.sides);
    ASSERT_NE(y.menus, x.menus);
    for (int read = 1; read <= 3; ++read) {
        SCOPED_TRACE("read " + std::to_string(read));
        Open(window, "x.btl");
        const Shown again = Seen(window);
        EXPECT_EQ(again, x) << tvktest::FirstDifference(x.state, again.state);
    }
}

enum class StartBy {
    CommandLineInSaves, // morvane Saves/s.btl
    CommandLineBare,    // morvane s.btl
    FileNew,            // File > New with s.btl chosen
};

const char* StartName(StartBy by) {
    switch (by) {
    case StartBy::CommandLineInSaves:
        return "command line, in Saves";
    case StartBy::CommandLineBare:
        return "command line, bare";
    case StartBy::FileNew:
        return "File > New";
    }
    return "";
}

// A saved battle named where a scenario is expected is the saved battle, each time: the sides are not
// asked again and no report opens by itself, the status line and the weather are the file's (a storm
// stays a storm), and Auto Save writes the file it came from instead of asking for a name. An ending in
// capitals, as a file copied from another system may have, names a saved battle all the same.
TEST_F(ShownAfterRead, ASavedBattleNamedInPlaceOfAScenarioGoesOnWhereItWasSaved) {
    MainWindow& reference = DemoWindow();
    Open(reference, "s.btl");
    const Shown saved = Seen(reference);
    ASSERT_NE(saved.status.find("STORM"), std::string::npos) << saved;
    fs::copy_file(home + "/Saves/s.btl", home + "/Saves/U.BTL");

    const struct {
        StartBy by;
        const char* file; // in "Saves"
    } starts[] = {
        {StartBy::CommandLineInSaves, "s.btl"},
        {StartBy::CommandLineBare, "s.btl"},
        {StartBy::FileNew, "s.btl"},
        {StartBy::CommandLineBare, "U.BTL"},
        {StartBy::FileNew, "U.BTL"},
    };
    for (const auto& s : starts) {
        const std::string path = fs::weakly_canonical(home + "/Saves/" + s.file).string();
        const std::string named = s.by == StartBy::CommandLineBare ? s.file : "Saves/" + std::string(s.file);
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(std::string(StartName(s.by)) + ", " + s.file + ", start " + std::to_string(start));
            const std::string copy = test_support::ReadText(path);
            const int dialogsBefore = ui.DialogsRun();
            const size_t questionsBefore = ui.Questions().size();
            MainWindow* window = nullptr;
            if (s.by == StartBy::FileNew) {
                window = &DemoWindow();
                window->XCWindow::SetModified(false);
                ui.AnswerFile(path);
                ASSERT_TRUE(window->Commands().Execute(101));
            } else {
                WindowServices services;
                services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
                services.sender = std::make_unique<tvktest::RecordingSender>(sent);
                ASSERT_TRUE(services.start.Parse(named));
                Keep(std::make_unique<MainWindow>(std::move(services)));
                window = &ShownStarted(*windows.back());
                window->CheckStartup();
            }
            EXPECT_EQ(ui.DialogsRun(), dialogsBefore) << "a side was asked for";
            EXPECT_EQ(ui.Questions().size(), questionsBefore);
            EXPECT_EQ(fs::weakly_canonical(window->Filename().c_str()).string(), path)
                << "no file to save to";
            const Shown shown = Seen(*window);
            EXPECT_EQ(shown, saved) << tvktest::FirstDifference(saved.state, shown.state);
            // The end of the phase saves into the file read, without asking for a name.
            const size_t requests = ui.FileRequests().size();
            fs::remove(path);
            window->EndOfPhase();
            EXPECT_EQ(ui.FileRequests().size(), requests) << "Auto Save asked for a name";
            EXPECT_TRUE(fs::exists(path));
            windows.clear();
            test_support::WriteText(path, copy);
        }
    }
}

// Continuous play from the start gives both sides to the computer: a saved battle named for it is the
// position its new battle starts from, without a question and without the file's name. A battle named
// without a folder is looked for in "Saves", as every start looks for one.
TEST_F(ShownAfterRead, ContinuousPlayStartsANewBattleFromTheSavedPositionNamed) {
    for (const char* line : {"-C Saves/s.btl", "-C s.btl", "-T s.btl", "-T S.BTL"}) {
        SCOPED_TRACE(line);
        const size_t questions = ui.Questions().size();
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<tvktest::RecordingSender>(sent);
        ASSERT_TRUE(services.start.Parse(line));
        Keep(std::make_unique<MainWindow>(std::move(services)));
        MainWindow& window = ShownStarted(*windows.back());
        window.CheckStartup();
        ASSERT_TRUE(window.BattleOpen());
        EXPECT_FALSE(window.OpenAsBattle());
        EXPECT_TRUE(window.Engine().IsAIControlled(0));
        EXPECT_TRUE(window.Engine().IsAIControlled(1));
        EXPECT_TRUE(window.Filename().IsBlank());
        EXPECT_EQ(ui.DialogsRun(), 0);
        EXPECT_EQ(ui.Questions().size(), questions);
        EXPECT_FALSE(window.Phases()->isVisible());
        EXPECT_TRUE(window.ContinuousAI()) << "the switch's continuous play is off";
        windows.clear();
    }
}

} // namespace
