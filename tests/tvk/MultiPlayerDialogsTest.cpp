// The small dialogs of play with two players as a person meets them: what they propose and keep.
#include "IPAddressDialog.h"
#include "TvkTestSupport.h"

#include <QLineEdit>

namespace {

using tvktest::WindowFixture;

class MultiPlayerDialogs : public WindowFixture {
protected:
    // Runs an address dialog that is answered with a text and a button; gives back what it proposed.
    std::string Answer(const std::string& typed, int button) {
        IPAddressDialog dialog(nullptr);
        const std::string proposed = dialog.Edit()->text().toStdString();
        ui.AnswerDialog([&typed, button](QDialog& shown) {
            static_cast<IPAddressDialog&>(shown).Edit()->setText(QString::fromStdString(typed));
            return button;
        });
        EXPECT_EQ(button, dialog.DoModal());
        if (button == IDOK) {
            EXPECT_EQ("192.168.1.20:24700", dialog.address);
        }
        return proposed;
    }
};

// A caller calls the same host again and again: the address confirmed last is proposed, a cancelled
// one is not kept.
TEST_F(MultiPlayerDialogs, TheIPAddressDialogProposesTheAddressConfirmedLast) {
    EXPECT_EQ("", Answer(" 192.168.1.20:24700 ", IDOK));
    EXPECT_EQ("192.168.1.20:24700", Answer("10.0.0.9", IDCANCEL));
    EXPECT_EQ("192.168.1.20:24700", Answer("192.168.1.20:24700", IDOK));
    EXPECT_EQ("192.168.1.20:24700", qx::Profile().GetString("Options", "netaddress", ""));
}

} // namespace
