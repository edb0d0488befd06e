#pragma once
// The File menu: the battle as the frame's document. Until the play modes come, a battle is read and
// written as a saved battle of play mode 0.
#include "DisplayMenu.h"

class FileMenu : public DisplayMenu {
    Q_OBJECT
public:
    explicit FileMenu(WindowServices services);
    ~FileMenu() override;

    bool Startup() override;
    bool AdvanceNext(bool local) override;
    bool CheckStartup() override;

    void NewData() override;
    void OpenData(XCData& descriptor) override;
    bool ReadData(std::istream& in, const char* path) override;
    void SaveData(XCData& descriptor) override;
    bool WriteData(std::ostream& out) override;
};
