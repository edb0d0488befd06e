#pragma once
// What the editor's tests share: a home folder of the demo title in a temporary folder (the game's
// program, "Data" with the parameter file), entered for the test; scripted questions; a form window.
#include "MainWindow.h"
#include "Misc.h"
#include "Pdata.h"
#include "PlatformTestSupport.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qxparamtest {

inline const std::string DemoParameters = std::string(QX_DEMO_DATA) + "/Data/morvane.pdt";

inline void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Runs the event loop until the condition holds, for at most a few seconds.
template <class Condition> bool WaitFor(Condition condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

inline std::string WholeFile(const std::string& path) {
    return test_support::ReadText(path);
}

inline std::string RecordText(const Pdata& record) {
    std::ostringstream out;
    record.Write(out);
    return out.str();
}

class HomeFixture : public platformtest::ScriptedFixture {
protected:
    void SetUp() override {
        platformtest::ScriptedFixture::SetUp();
        home = folder.path().toStdString() + "/home";
        std::filesystem::create_directories(home + "/Data");
        std::ofstream(home + "/morvane") << "";
        savedWorking = std::filesystem::current_path();
        std::filesystem::current_path(home);
        homeFolder = std::make_unique<platformtest::HomeFolder>(home);
        SetTitleEra(TitleTableRow(0).era);
    }
    void TearDown() override {
        homeFolder.reset();
        std::filesystem::current_path(savedWorking);
        qx::SetLogPaths("", "", "");
        platformtest::ScriptedFixture::TearDown();
    }

    std::string DataFile(const char* name) const { return home + "/Data/" + name; }
    std::string CopyDemo(const char* name = "morvane.pdt") const {
        const std::string path = DataFile(name);
        std::filesystem::copy_file(DemoParameters, path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    std::string home;
    std::filesystem::path savedWorking;
    std::unique_ptr<platformtest::HomeFolder> homeFolder;
};

// A shown form window whose first-paint Open dialog has been answered (cancelled unless a test
// queued an answer before calling Start).
class WindowFixture : public HomeFixture {
protected:
    void Start() {
        window = std::make_unique<MainWindow>();
        window->resize(900, 700);
        window->show();
        ASSERT_TRUE(WaitFor([this] { return !ui.FileRequests().empty(); }));
        Settle();
    }
    void TearDown() override {
        if (window)
            window->SetModified(false);
        window.reset();
        HomeFixture::TearDown();
    }

    // Types over a field's text, as a person would.
    static void Type(const FormLeaf& leaf, const char* text) {
        QLineEdit* edit = static_cast<ValueField&>(leaf.Field()).EditControl();
        edit->selectAll();
        edit->insert(QString::fromUtf8(text));
    }
    const FormLeaf& Leaf(const char* label) const {
        for (const FormLeaf& leaf : window->Leaves())
            if (std::string(leaf.Field().Label().c_str()) == label)
                return leaf;
        throw std::runtime_error(std::string("no field ") + label);
    }

    std::unique_ptr<MainWindow> window;
};

} // namespace qxparamtest
