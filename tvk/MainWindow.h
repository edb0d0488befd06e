#pragma once
// The game window, the top of its chain of menu layers: the Help menu's manuals, and the window's
// creation and destruction run while every layer is in place.
#include "FileMenu.h"

class MainWindow : public FileMenu {
    Q_OBJECT
public:
    explicit MainWindow(WindowServices services = {});
    ~MainWindow() override;

private:
    void AddHelpCommands();
};
