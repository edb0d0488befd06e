// The scenario editor's opening of a scenario (FileMenu::ReadData in qxedit) in a headless window over the
// demo title, the first byte choosing (modulo 5) which file the rest of the input stands for: 0 the
// scenario, 1 its map, 2 its order of battle, 3 its parameter data, 4 the weather table; the demo's own
// file is put back after each input. A refused scenario leaves the one shown as it was; one taken is drawn
// and summarised, and what the editor then saves reads again as a scenario.
#include "Control.h"
#include "Draw.h"
#include "FuzzHome.h"
#include "MainWindow.h"
#include "ScenarioFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

const char* const Files[] = {nullptr, "Scenarios/Valcresse.map", "Data/Valcresse.oob", "Data/morvane.pdt",
                             "Data/Weather.dat"};

std::string EngineText(const Control& engine) {
    std::ostringstream out;
    engine.Write(out);
    return out.str();
}

struct Editor {
    std::unique_ptr<edit::MainWindow> window;
    std::string scenario;

    Editor() {
        window = fuzzhome::ShownWindow<edit::MainWindow>(800, 600);
        scenario = fuzzhome::ReadAll(fuzzhome::Home() + "/Scenarios/Valcresse.scn");
        if (!Read(scenario))
            std::abort();
    }

    bool Read(const std::string& text) {
        return fuzzhome::ReadText(*window, text, "Scenarios/Valcresse.scn");
    }

    std::string Saved() { return fuzzhome::Saved(*window); }
};

Editor& TheEditor() {
    return fuzzhome::Kept<Editor>();
}

// The input in place of one of the demo's files for as long as it lives.
class StandIn {
public:
    StandIn(const char* file, const std::string& bytes) : path_(file ? fuzzhome::Home() + "/" + file : "") {
        if (path_.empty())
            return;
        kept_ = fuzzhome::ReadAll(path_);
        fuzzhome::WriteAll(path_, bytes);
    }
    ~StandIn() {
        if (!path_.empty())
            fuzzhome::WriteAll(path_, kept_);
    }

private:
    std::string path_;
    std::string kept_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Editor& editor = TheEditor();
    if (size == 0)
        return 0;
    const char* file = Files[data[0] % 5];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string before = EngineText(editor.window->Engine());
    {
        StandIn standIn(file, input);
        if (!editor.Read(file ? editor.scenario : input)) {
            if (EngineText(editor.window->Engine()) != before)
                std::abort();
            return 0;
        }
        editor.window->View()->grab();
        fuzzhome::Pump();
        std::ostringstream summary;
        editor.window->Kept().WriteSummary(editor.window->Engine(), summary);
        const std::string saved = editor.Saved();
        Control again;
        ScenarioFile kept;
        std::istringstream savedIn(saved);
        if (!kept.ReadData(again, savedIn))
            std::abort();
    }
    if (!editor.Read(editor.scenario))
        std::abort();
    return 0;
}
