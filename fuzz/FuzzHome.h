#pragma once
// What the editors' harnesses share: the application on the offscreen platform and a home folder of the
// demo title under the system's temporary folder (its Data and Scenarios, the game's program file, Logs),
// entered once per process, with the profile kept there. Boxes get their default button and dialogs are
// cancelled, as in an unattended run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace fuzzhome {

// The home folder, made and entered on the first call.
const std::string& Home();
// Lets queued events and zero-delay timers run.
void Pump();
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);

// An editor's main window, shown at the size and settled.
template <class Window> std::unique_ptr<Window> ShownWindow(int width, int height) {
    Home();
    auto window = std::make_unique<Window>();
    window->resize(width, height);
    window->show();
    for (int i = 0; i < 5; ++i)
        Pump();
    return window;
}

// The window's reading of the bytes as the file of the name.
template <class Window> bool ReadText(Window& window, const std::string& text, const char* name) {
    std::istringstream in(text);
    return window.ReadData(in, name);
}

// What the window saves; a save that fails ends the run.
template <class Window> std::string Saved(Window& window) {
    std::ostringstream out;
    if (!window.WriteData(out))
        std::abort();
    return out.str();
}

// One object for the whole run, never torn down: at exit Qt's own globals go first.
template <class T> T& Kept() {
    static T* kept = new T;
    return *kept;
}

} // namespace fuzzhome
