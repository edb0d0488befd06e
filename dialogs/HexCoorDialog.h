#pragma once
// "Hex Coordinate Dialog": a hex given by its column and row.
#include "xmfc/SmartDialog.h"

class QLineEdit;

class HexCoorDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int MaxText = 80;

    HexCoorDialog(int x, int y, QWidget* parent);

    // A coordinate as typed: leading blanks, a sign and digits; anything else ends it, no digits read
    // as 0 and a number beyond the integers stops at their end.
    static int ReadCoordinate(const QString& text);

    QLineEdit* XEdit() const { return xEdit_; }
    QLineEdit* YEdit() const { return yEdit_; }

    // Read from the edits when the dialog goes.
    int x;
    int y;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    // A column or row that is not a whole number is refused; the dialog stays open.
    void OnOK() override;

private:
    QLineEdit* xEdit_ = nullptr;
    QLineEdit* yEdit_ = nullptr;
};
