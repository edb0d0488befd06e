#pragma once
// "Key Dialog": an encryption key or, for a side, that side's play-by-e-mail password.
#include "OneLineDialog.h"

#include <string>

class KeyDialog : public OneLineDialog {
    Q_OBJECT
public:
    static constexpr int MaxText = 29;

    // With a side 0 or 1 the label names the side; with -1 it asks for the encryption key.
    KeyDialog(int side, QWidget* parent);

    // Read from the edit when the dialog goes.
    std::string key;

protected:
    void OnDestroy() override;
};
