#include "FileMenu.h"

#include "Logging.h"

namespace edit {
FileMenu::FileMenu(std::string startupFile, WindowHooks hooks)
    : DisplayMenu(std::move(hooks)), startupFile_(std::move(startupFile)) {
    TRACE_OP(1, "FileMenu::FileMenu");
    SetFolder("Scenarios");
    AddCommands();
}

FileMenu::~FileMenu() {
    TRACE_OP(1, "FileMenu::~FileMenu");
}

void FileMenu::AddCommands() {
    TRACE_OP(1, "FileMenu::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(101, [this]() { OnFileNew(); });
    router.Add(102, [this]() { OnFileOpen(); });
    router.Add(103, [this]() { OnFileSave(); });
    router.Add(104, [this]() { OnFileSaveAs(); });
    router.Add(105, [this]() { OnMissingUnitPictures(); });
    router.Add(106, [this]() { OnUnreleasedUnits(); });
    router.Add(107, [this]() { OnUncommandedUnits(); });
    router.Add(108, [this]() { OnFilenames(); });
    router.Add(109, [this]() { OnScenarioSummary(); });
    router.Add(110, [this]() { OnFileExit(); });
    router.Add(201, [this]() { OnHeader(); });
    router.Add(202, [this]() { OnDescription(); });
    router.Add(203, [this]() { OnAirSupport(); });
    router.Add(204, [this]() { OnSubScenario(); });
}

bool FileMenu::CanClose() {
    return DisplayMenu::CanClose();
}

bool FileMenu::CheckStartup() {
    TRACE_OP(1, "FileMenu::CheckStartup");
    return ApplWindow::CheckStartup();
}

void FileMenu::NewData() {
    TRACE_OP(1, "FileMenu::NewData");
}

// The header dialog's command.
void FileMenu::OnAirSupport() {
    TRACE_OP(1, "FileMenu::OnAirSupport");
}

void FileMenu::OnDescription() {
    TRACE_OP(1, "FileMenu::OnDescription");
}

void FileMenu::OnFilenames() {
    TRACE_OP(1, "FileMenu::OnFilenames");
}

void FileMenu::OnHeader() {
    TRACE_OP(1, "FileMenu::OnHeader");
}

void FileMenu::OnMissingUnitPictures() {
    TRACE_OP(1, "FileMenu::OnMissingUnitPictures");
}

void FileMenu::OnScenarioSummary() {
    TRACE_OP(1, "FileMenu::OnScenarioSummary");
}

void FileMenu::OnSubScenario() {
    TRACE_OP(1, "FileMenu::OnSubScenario");
}

void FileMenu::OnUncommandedUnits() {
    TRACE_OP(1, "FileMenu::OnUncommandedUnits");
}

void FileMenu::OnUnreleasedUnits() {
    TRACE_OP(1, "FileMenu::OnUnreleasedUnits");
}

void FileMenu::OpenData(XCData& descriptor) {
    TRACE_OP(1, "FileMenu::OpenData");
}

bool FileMenu::OpenScenario(const CharString& path) {
    TRACE_OP(1, "FileMenu::OpenScenario");
    return false;
}

bool FileMenu::ReadData(std::istream& in, const char* path) {
    TRACE_OP(1, "FileMenu::ReadData");
    return false;
}

void FileMenu::SaveData(XCData& descriptor) {
    TRACE_OP(1, "FileMenu::SaveData");
}

bool FileMenu::WriteData(std::ostream& out) {
    TRACE_OP(1, "FileMenu::WriteData");
    return false;
}
} // namespace edit
