#pragma once
// Edits the width of the band along the map view's edges in which the mouse scrolls the map.
#include "xmfc/SmartDialog.h"

class QLineEdit;

class ScrollingBufferDialog : public CSmartDialog {
    Q_OBJECT
public:
    ScrollingBufferDialog(int value, QWidget* parent);

    QLineEdit* Edit() const { return edit_; }
    int Value() const { return value_; }

protected:
    bool OnInitDialog() override;
    // The edit's leading number becomes the value; text without one leaves it as it was.
    void OnDestroy() override;

private:
    int value_;
    QLineEdit* edit_ = nullptr;
};
