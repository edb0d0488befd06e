#pragma once
// "Withdrawal Dialog": the scheduled withdrawals of formations, side 0's first, each side's by date.
#include "FormationDialog.h"

class WithdrawDialog : public FormationDialog {
    Q_OBJECT
public:
    WithdrawDialog(QWidget* parent, ::Control& engine);
    ~WithdrawDialog() override;

protected:
    void Fill() override;
};
