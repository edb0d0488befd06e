#pragma once
// "Key Dialog": an encryption key or, for a side, that side's play-by-e-mail password.
#include "xmfc/SmartDialog.h"

#include <string>

class QLabel;
class QLineEdit;

class KeyDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int MaxText = 29;

    // With a side 0 or 1 the label names the side; with -1 it asks for the encryption key.
    KeyDialog(int side, QWidget* parent);

    QLineEdit* Edit() const { return edit_; }
    QLabel* Label() const { return label_; }

    // Read from the edit when the dialog goes.
    std::string key;

protected:
    void OnDestroy() override;

private:
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
};
