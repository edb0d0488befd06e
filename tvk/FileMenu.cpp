#include "FileMenu.h"

#include "Control.h"
#include "GameFolders.h"
#include "Logging.h"

namespace {
const char* const BattleFilter = "Battle Files (*.btl)|*.btl|";
} // namespace

FileMenu::FileMenu(WindowServices services) : DisplayMenu(std::move(services)) {}

FileMenu::~FileMenu() = default;

bool FileMenu::AdvanceNext(bool local) {
    return DisplayMenu::AdvanceNext(local);
}

bool FileMenu::CheckStartup() {
    return DisplayMenu::CheckStartup();
}

void FileMenu::NewData() {
    TRACE_OP(1, "FileMenu::NewData");
    Reset();
}

void FileMenu::OpenData(XCData& descriptor) {
    TRACE_OP(1, "FileMenu::OpenData");
    descriptor.SetFilter(BattleFilter);
    descriptor.SetDefaultExtension("btl");
    descriptor.SetFolder(folders::Saves);
}

bool FileMenu::ReadData(std::istream& in, const char*) {
    TRACE_OP(1, "FileMenu::ReadData");
    if (!Engine().Read(in))
        return false;
    Startup();
    return true;
}

void FileMenu::SaveData(XCData& descriptor) {
    TRACE_OP(1, "FileMenu::SaveData");
    OpenData(descriptor);
}

bool FileMenu::Startup() {
    TRACE_OP(1, "FileMenu::Startup");
    return DisplayMenu::Startup();
}

bool FileMenu::WriteData(std::ostream& out) {
    TRACE_OP(1, "FileMenu::WriteData");
    return Engine().Write(out);
}
