#pragma once
// The File and Scenario menus: the scenario as the frame's document with the author and description
// lines kept after its data, the start-up check that opens the first scenario, New with its three
// pickers, the file names, the conversion to a sub-scenario, and the commands of the header, the
// description, the air support and the reports.
#include "DisplayMenu.h"
#include "ScenarioFile.h"

struct ScenarioHeader;

#include <string>

namespace edit {
class DescDialog;

class FileMenu : public DisplayMenu {
    Q_OBJECT
public:
    explicit FileMenu(std::string startupFile, WindowHooks hooks = {});
    ~FileMenu() override;

    // ---- The window's file operations ----
    bool CheckStartup() override;
    void NewData() override;
    void OpenData(XCData& descriptor) override;
    bool ReadData(std::istream& in, const char* path) override;
    void SaveData(XCData& descriptor) override;
    bool WriteData(std::ostream& out) override;

    // ---- File and Scenario commands ----
    void OnAirSupport();
    void OnDescription();
    // The save question, then New; a Cancel at any of New's file prompts, or at the header or the
    // description of the new scenario, or a chosen file that does not read, leaves the open scenario in
    // the window with its name, caption, folder and changed mark.
    void OnFileNew();
    void OnFilenames();
    void OnHeader();
    void OnMissingUnitPictures();
    void OnScenarioSummary();
    void OnSubScenario();
    void OnUncommandedUnits();
    void OnUnreleasedUnits();
    // Opens a scenario as File > Open does; false when it could not be read.
    bool OpenScenario(const CharString& path);

    ScenarioFile& Kept() { return kept_; }
    const std::string& StartupFile() const { return startupFile_; }

private:
    void AddCommands();
    // The header the author confirmed goes into the engine and shows at once.
    void ApplyHeader(const ScenarioHeader& header);
    // New's three file prompts, the header and the description, then the new scenario from the chosen
    // files; false, the open scenario and its document untouched, when any of them is cancelled or a
    // chosen file does not read.
    bool MakeNewScenario();
    void TakeDescription(const DescDialog& dialog);

    std::string startupFile_;
    ScenarioFile kept_;
};
} // namespace edit
