// The parameter-data editor's reading of a file (MainWindow::ReadData in qxparam) over any bytes, in a
// headless window: a refused file leaves the record and the form as they were; a file taken is shown,
// and what the form then saves is the record read, and reads again as parameter data.
#include "FuzzHome.h"
#include "MainWindow.h"
#include "Pdata.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string RecordText(const Pdata& record) {
    std::ostringstream out;
    record.Write(out);
    return out.str();
}

struct Editor {
    std::unique_ptr<MainWindow> window;
    std::string valid;
    std::string validText;

    Editor() {
        window = fuzzhome::ShownWindow<MainWindow>(900, 700);
        valid = fuzzhome::ReadAll(std::string(QX_DEMO_DATA) + "/Data/morvane.pdt");
        if (!Read(valid))
            std::abort();
        validText = RecordText(window->Record());
    }

    bool Read(const std::string& text) { return fuzzhome::ReadText(*window, text, "fuzz.pdt"); }

    std::string Saved() { return fuzzhome::Saved(*window); }
};

Editor& TheEditor() {
    return fuzzhome::Kept<Editor>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Editor& editor = TheEditor();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!editor.Read(text)) {
        if (RecordText(editor.window->Record()) != editor.validText || editor.Saved() != editor.validText)
            std::abort();
        return 0;
    }
    fuzzhome::Pump();
    const std::string saved = editor.Saved();
    if (saved != RecordText(editor.window->Record()))
        std::abort();
    Pdata again;
    std::istringstream savedIn(saved);
    if (!again.Read(savedIn))
        std::abort();
    if (!editor.Read(editor.valid))
        std::abort();
    return 0;
}
