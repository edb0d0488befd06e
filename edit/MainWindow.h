#pragma once
// The editor window, the top of its chain of layers: the map's three mouse callbacks reach the Hexes
// and Command layers from here; the Help menu opens the manual, the parameter report and the About box;
// Ctrl+Alt and a digit set the log level; J shows the jump map.
#include "FileMenu.h"

#include <memory>

class ParameterDialog;

namespace edit {
class MainWindow : public FileMenu {
    Q_OBJECT
public:
    explicit MainWindow(std::string startupFile = {}, WindowHooks hooks = {});
    ~MainWindow() override;

    void OnAbout();
    void OnActivateApp(bool active);
    int OnCreate();
    void OnEnterMenuLoop();
    void OnExitMenuLoop();
    void OnGeneralHelp();
    void OnJumpMap();
    void OnJumpMapPick();
    void OnLogLevel(int level);
    void OnMapDoubleClick();
    void OnMapRightClick();
    void OnMapSelect();
    void OnParameterData();

    ParameterDialog* Parameters() const { return parameterDialog_.get(); }

private:
    void AddCommands();

    std::unique_ptr<ParameterDialog> parameterDialog_;
};
} // namespace edit
