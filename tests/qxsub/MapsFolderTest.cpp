// The submap editor keeps its maps in the maps folder, where the game looks for every map by its name: a
// map from anywhere else is refused in one box that names it and the folder, however it reaches the
// editor; a map of the folder, however its path is spelled, opens. A damaged full map of the folder is
// told as the damage of that file, at its own line.
#include "LastBox.h"
#include "QxsubTestSupport.h"
#include "RefusedStart.h"
#include "qxsub/Application.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr const char* Editor = "Vellmar Submap Editor";

class MapsFolderTest : public qxsubtest::WindowFixture {
protected:
    // The box that refuses a map outside the maps folder.
    std::string OutsideBox(const std::string& path) const {
        return path + " could not be opened.\nIt is not in the maps folder, " + HomePath("Scenarios") +
               ", where the game looks for every map by its name: the submap editor opens maps only there. "
               "Copy the file there to open it.";
    }
    // A folder beside the home folder, as a person's own.
    std::string Beside(const std::string& name) const { return folder.path().toStdString() + "/" + name; }
    // The open document is the sub-map "Scenarios/good.map" on the demo map.
    void ExpectGoodSubmap(const std::string& caption) {
        EXPECT_EQ(window->windowTitle().toStdString(), caption);
        EXPECT_STREQ(window->Filename().c_str(), "Scenarios/good.map");
        EXPECT_STREQ(window->Sub().baseName.c_str(), "Valcresse.map");
        EXPECT_EQ(window->Sub().x, 10);
        EXPECT_EQ(window->Engine().width, 60);
        EXPECT_EQ(window->View()->SubmapRect(), QRect(10, 4, 20, 12));
    }
};

// Named on the command line, chosen at Open or chosen at New: one box, captioned "File Error", that names
// the file and the maps folder; nothing is asked about a full map, and the open sub-map stays.
TEST_F(MapsFolderTest, AMapOutsideTheMapsFolderIsRefusedInOneBoxThatNamesItAndTheFolder) {
    const std::string demo = test_support::ReadText(HomePath("Scenarios/Valcresse.map"));
    std::filesystem::create_directories(Beside("caller"));
    std::filesystem::create_directories(HomePath("Scenarios/Old"));
    test_support::WriteText(Beside("caller/Caller.map"), demo);
    test_support::WriteText(Beside("caller/Valcresse.map"), demo);
    test_support::WriteText(Beside("caller/Sub.map"), "0\nValcresse.map\n10 4 20 12\n");
    test_support::WriteText(HomePath("Scenarios/Old/Valcresse.map"), demo);
    test_support::WriteText(HomePath("Scenarios/good.map"), "0\nValcresse.map\n10 4 20 12\n");
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a copy of the demo map in the caller's folder", Beside("caller/Caller.map")},
        {"a full map named as one of the maps folder", Beside("caller/Valcresse.map")},
        {"a sub-map in the caller's folder", Beside("caller/Sub.map")},
        {"a map in a folder of the maps folder", HomePath("Scenarios/Old/Valcresse.map")},
        {"a map reached through the home folder's parent", HomePath("../caller/Caller.map")},
    };
    profile->SetInt("Options", "prompt", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        {
            SCOPED_TRACE("the command line");
            qxsub::Application started;
            qxsub::MainWindow* shown =
                edittest::StartOnRefusedFile(started, ui, c.path.c_str(), OutsideBox(c.path).c_str(), Editor);
            ASSERT_NE(shown, nullptr) << ErrorLog();
            EXPECT_EQ(test_support::LastBox(ui).text, OutsideBox(c.path));
            EXPECT_EQ(shown->Engine().width, 1);
            EXPECT_TRUE(shown->Sub().baseName.IsBlank());
            started.ExitInstance();
        }
        Start("Scenarios/good.map");
        ASSERT_EQ(window->Sub().x, 10) << ErrorLog();
        const std::string caption = window->windowTitle().toStdString();
        for (const int command : {102, 101}) {
            SCOPED_TRACE(command == 102 ? "Open" : "New");
            ui.AnswerFile(c.path);
            const size_t asked = ui.Questions().size();
            window->Commands().Execute(command);
            EXPECT_TRUE(ui.Exhausted());
            ASSERT_EQ(ui.Questions().size(), asked + 1);
            EXPECT_EQ(test_support::LastBox(ui).text, OutsideBox(c.path));
            EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
            EXPECT_FALSE(window->IsModified());
            ExpectGoodSubmap(caption);
        }
    }
    EXPECT_NE(ErrorLog().find("Caller.map is not in the maps folder " + HomePath("Scenarios")),
              std::string::npos)
        << ErrorLog();
}

// The maps folder however the path spells it (through "..", a link to the folder, letters in another
// case): the full map opens as the base of a new sub-map under its name as the folder spells it, which
// the game looks for, at Open as on the command line.
TEST_F(MapsFolderTest, AMapOfTheMapsFolderOpensHoweverItsPathIsSpelled) {
    std::filesystem::create_directory_symlink(HomePath("Scenarios"), Beside("linked"));
    const std::string paths[] = {
        HomePath("Scenarios/../Scenarios/Valcresse.map"),
        Beside("linked/Valcresse.map"),
        "scenarios/VALCRESSE.map",
    };
    profile->SetInt("Options", "prompt", 0);
    Start();
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        for (const bool atOpen : {true, false}) {
            SCOPED_TRACE(atOpen ? "Open" : "the command line");
            ui.AnswerBox(IDOK);
            const size_t asked = ui.Questions().size();
            if (atOpen) {
                ui.AnswerFile(path);
                window->Commands().Execute(102);
            } else {
                window.reset();
                Start(path);
            }
            EXPECT_TRUE(ui.Exhausted());
            ASSERT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
            EXPECT_EQ(test_support::LastBox(ui).text,
                      "Map file is a full data map. OK to create new submap?");
            EXPECT_STREQ(window->Sub().baseName.c_str(), "Valcresse.map") << ErrorLog();
            EXPECT_EQ(window->Engine().width, 60);
        }
    }
}

// A full map of the maps folder that does not read is refused in one box, as the damage of that file at
// its own line and why: it is no sub-map's base here, and nothing is asked about making one.
TEST_F(MapsFolderTest, ADamagedFullMapIsRefusedAsItsOwnDamageAtItsOwnLine) {
    std::istringstream demo(test_support::ReadText(HomePath("Scenarios/Valcresse.map")));
    std::string cut;
    std::string line;
    for (int read = 0; read < 300 && std::getline(demo, line); ++read)
        cut += line + "\n";
    test_support::WriteText(HomePath("Scenarios/Cut.map"), cut);
    test_support::WriteText(HomePath("Scenarios/good.map"), "0\nValcresse.map\n10 4 20 12\n");
    const std::string said = " could not be read.\nAt or before line 300: the file ends before the map is "
                             "complete: it was cut short.";
    {
        SCOPED_TRACE("the command line");
        qxsub::Application started;
        const std::string box = "Scenarios/Cut.map" + said;
        qxsub::MainWindow* shown =
            edittest::StartOnRefusedFile(started, ui, "Scenarios/Cut.map", box.c_str(), Editor);
        ASSERT_NE(shown, nullptr) << ErrorLog();
        EXPECT_EQ(test_support::LastBox(ui).text, box);
        EXPECT_EQ(shown->Engine().width, 1);
        started.ExitInstance();
    }
    profile->SetInt("Options", "prompt", 0);
    Start("Scenarios/good.map");
    ASSERT_EQ(window->Sub().x, 10) << ErrorLog();
    const std::string caption = window->windowTitle().toStdString();
    ui.AnswerFile(HomePath("Scenarios/Cut.map"));
    const size_t asked = ui.Questions().size();
    window->Commands().Execute(102);
    EXPECT_TRUE(ui.Exhausted());
    ASSERT_EQ(ui.Questions().size(), asked + 1);
    EXPECT_EQ(test_support::LastBox(ui).text, HomePath("Scenarios/Cut.map") + said);
    EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
    ExpectGoodSubmap(caption);
}

// A full map whose file name no sub-map can write as its base map's (a drive's colon in it) is refused in
// one box that says so, before anything is asked.
TEST_F(MapsFolderTest, AFullMapWhoseNameNoSubmapCanNameIsRefusedSayingSo) {
    const std::string demo = test_support::ReadText(HomePath("Scenarios/Valcresse.map"));
    profile->SetInt("Options", "prompt", 0);
    Start();
    for (const std::string name : {"a:b.map", "C:Valcresse.map"}) {
        SCOPED_TRACE(name);
        test_support::WriteText(HomePath("Scenarios/" + name), demo);
        ui.AnswerFile(HomePath("Scenarios/" + name));
        const size_t asked = ui.Questions().size();
        window->Commands().Execute(102);
        EXPECT_TRUE(ui.Exhausted());
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        const std::string box = test_support::LastBox(ui).text;
        EXPECT_EQ(box.rfind(HomePath("Scenarios/" + name) + " could not be read.\nAt or before line ", 0), 0u)
            << box;
        EXPECT_NE(box.find(": its name " + name + " cannot name the base map of a sub-map."),
                  std::string::npos)
            << box;
        EXPECT_TRUE(window->Sub().baseName.IsBlank());
        EXPECT_EQ(window->Engine().width, 1);
    }
}

} // namespace
