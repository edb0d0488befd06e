#pragma once
// "Air Availability Dialog": the scheduled changes of the air units' availability, side 0's first and
// each side's by date; a double click lists the units of the row's change.
#include "xmfc/SmartDialog.h"

class Control;
class QListWidget;

class AirAvailDialog : public CSmartDialog {
    Q_OBJECT
public:
    AirAvailDialog(QWidget* parent, ::Control& engine);
    ~AirAvailDialog() override;

    void OnDoubleClick();
    QListWidget* List() const { return list_; }

protected:
    bool OnInitDialog() override;

private:
    void Fill();

    ::Control& engine_;
    QListWidget* list_ = nullptr;
};
