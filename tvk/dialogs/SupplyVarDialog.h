#pragma once
// "Supply Variation Dialog": the scheduled changes of both sides' supply, side 0's first and each
// side's by date.
#include "xmfc/SmartDialog.h"

class Control;
class QListWidget;

class SupplyVarDialog : public CSmartDialog {
    Q_OBJECT
public:
    SupplyVarDialog(QWidget* parent, const ::Control& engine);
    ~SupplyVarDialog() override;

    QListWidget* List() const { return list_; }

protected:
    bool OnInitDialog() override;

private:
    const ::Control& engine_;
    QListWidget* list_ = nullptr;
};
