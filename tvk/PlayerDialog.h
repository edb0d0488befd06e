#pragma once
// "Player Dialog": the name this machine plays under in a network game, whether it plays the host's
// side, and the session password.
#include "xmfc/SmartDialog.h"

#include <string>

class QCheckBox;
class QLineEdit;

class PlayerDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int MaxName = 79;
    static constexpr int MaxPassword = 255;
    static constexpr int HelpId = 9;

    // With the host flag the check box is ticked and cannot be changed: the host plays its own side.
    PlayerDialog(const std::string& proposedName, bool host, const std::string& proposedPassword,
                 QWidget* parent);

    QLineEdit* NameEdit() const { return name_; }
    QCheckBox* SameSide() const { return sameSide_; }
    QLineEdit* PasswordEdit() const { return password_; }

    // Read from the controls when the dialog goes.
    std::string name;
    bool withHost = false;
    std::string password;

protected:
    void OnDestroy() override;

private:
    void OnHelp();

    QLineEdit* name_ = nullptr;
    QCheckBox* sameSide_ = nullptr;
    QLineEdit* password_ = nullptr;
};
