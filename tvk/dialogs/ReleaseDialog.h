#pragma once
// "Release Dialog": the scheduled releases of fixed formations.
#include "FormationDialog.h"

class ReleaseDialog : public FormationDialog {
    Q_OBJECT
public:
    ReleaseDialog(QWidget* parent, ::Control& engine);
    ~ReleaseDialog() override;

protected:
    void Fill() override;
};
