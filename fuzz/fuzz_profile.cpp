// The settings profile (SettingsProfile, an INI file) over any bytes, read by what reads it in the game
// window of the demo battle: the window's settings (ApplWindow::GetConfig) then a redraw and the speed
// commands, the folders and the network port, the viewer of the manuals, and a dialog that remembers its
// place. Every value read
// stays within its range and the dialog opens with its corner on the monitor.
#include "DocumentOpener.h"
#include "Draw.h"
#include "FuzzWindow.h"
#include "GameSettings.h"
#include "Logging.h"
#include "Profile.h"
#include "SettingsProfile.h"
#include "WorkAreas.h"
#include "xmfc/SmartDialog.h"

#include <QFile>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const QRect WorkArea(0, 0, 1280, 1024);

void Require(bool holds) {
    if (!holds)
        std::abort();
}

void WriteProfile(const std::string& path, const uint8_t* data, size_t size) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

void ReadSettings(MainWindow& window) {
    window.GetConfig();
    window.View()->RedrawAll();
    // Slower and faster, for the A/I and the replay.
    for (const int command : {1812, 1816, 1820, 1810, 1814, 1818})
        window.Commands().Execute(command);
    Require(qx::_delay >= 0 && qx::_delay_isai >= 0 && qx::_delay_in_replay >= 0);
    const GameSettings& s = GameSettings::Instance();
    Require(s.info.Get() >= 0 && s.info.Get() <= 3);
    Require(s.toolbarcategory.Get() >= -1 && s.toolbarcategory.Get() <= 6);
    Require(window.NetPort() >= 0 && window.NetPort() <= 65535);
    window.NetListenAddress();
    fuzzwindow::Pump();
}

// The viewer of the manuals named in the profile, with and without a page; nothing is started.
void ManualViewer() {
    const qx::DocumentOpener opener([](const std::string&, const std::vector<std::string>&) { return true; },
                                    [](const std::string&) { return std::string(); });
    for (const char* destination : {"", "page.12"})
        opener.CommandFor("/home/Manuals/Game.pdf", destination);
}

void PlaceDialog(MainWindow& window, bool resizable) {
    CSmartDialog dialog("FuzzPlace", &window, 0.5f, 0.5f, 3);
    dialog.resize(200, 100);
    dialog.SetResizable(resizable);
    dialog.show();
    Require(WorkArea.contains(dialog.pos()));
    dialog.hide();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int initialized = fuzzwindow::Initialize([](const std::string&) {});
    (void)initialized;
    static int count = 0;
    qx::SetWorkAreas({WorkArea});
    MainWindow& window = fuzzwindow::Window();
    qx::ProfileStore& kept = qx::Profile();
    // A new name each time: Qt keeps the files it has read in a cache of its own, keyed by name.
    const std::string name = "FuzzInput" + std::to_string(++count);
    std::string path;
    {
        qx::SettingsProfile input(name);
        path = input.FilePath();
    }
    WriteProfile(path, data, size);
    {
        qx::SettingsProfile input(name);
        qx::SetProfileStore(&input);
        ReadSettings(window);
        ManualViewer();
        PlaceDialog(window, size % 2 == 0);
        qx::SetProfileStore(&kept);
    }
    QFile::remove(QString::fromStdString(path));
    return 0;
}
