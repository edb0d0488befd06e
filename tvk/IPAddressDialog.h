#pragma once
// "IP Address Dialog": where the network host is, as "host" or "host:port"; it proposes the address
// confirmed last.
#include "OneLineDialog.h"

#include <string>

class IPAddressDialog : public OneLineDialog {
    Q_OBJECT
public:
    static constexpr int MaxAddress = 255;

    explicit IPAddressDialog(QWidget* parent);

    // Read from the edit when the dialog goes.
    std::string address;

protected:
    void OnDestroy() override;
    void OnOK() override;
};
