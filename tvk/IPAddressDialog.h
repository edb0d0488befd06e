#pragma once
// "IP Address Dialog": where the network host is, as "host" or "host:port".
#include "xmfc/SmartDialog.h"

#include <string>

class QLineEdit;

class IPAddressDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int MaxAddress = 255;

    explicit IPAddressDialog(QWidget* parent);

    QLineEdit* Edit() const { return edit_; }

    // Read from the edit when the dialog goes.
    std::string address;

protected:
    void OnDestroy() override;

private:
    QLineEdit* edit_ = nullptr;
};
