#pragma once
// "Activate A/I": the player hands the A/I his whole phase or one stage of it.
#include <QDialog>

class ActivateAIDialog : public QDialog {
    Q_OBJECT
public:
    // The choices: the whole phase, or the stage to run alone.
    enum Choice { All = 2, Movement = 10, IndirectFire = 11, FinalFire = 12, Assault = 13 };

    ActivateAIDialog(const char* templateName, QWidget* parent);
    // Sets the choice and ends the dialog with OK.
    void Choose(int choice);

    int choice = All;
};
