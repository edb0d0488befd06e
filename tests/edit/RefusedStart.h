#pragma once
// What the editors' start-up tests share: a command line naming a file the editor cannot open.
#include "EditTestSupport.h"
#include "LastBox.h"

#include <gtest/gtest.h>
#include <string>

namespace edittest {

// Starts the editor on a command line naming a file it cannot open and checks the one box it shows: it
// begins with the given text, is captioned "File Error", and the caption names the editor alone while the
// box is open and after it. Gives the window for the checks of its own document, or null when no box came.
template <class App>
auto StartOnRefusedFile(App& started, platformtest::WatchingUi& ui, const char* file, const char* box,
                        const std::string& editor) -> decltype(started.Window()) {
    const size_t asked = ui.Questions().size();
    if (!started.InitInstance(file)) {
        ADD_FAILURE() << "the editor did not start";
        return nullptr;
    }
    auto* window = started.Window();
    ui.Watch(window);
    if (!platformtest::RunUntil([&] { return ui.Questions().size() > asked; })) {
        ADD_FAILURE() << "no box named the file";
        return nullptr;
    }
    Settle();
    EXPECT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
    EXPECT_EQ(test_support::LastBox(ui).text.rfind(box, 0), 0u) << test_support::LastBox(ui).text;
    EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
    EXPECT_EQ(ui.SeenAtBoxes().back(), editor);
    EXPECT_EQ(window->windowTitle().toStdString(), editor);
    EXPECT_TRUE(window->Filename().IsBlank());
    return window;
}

} // namespace edittest
