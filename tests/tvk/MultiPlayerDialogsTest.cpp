// The small dialogs of play with two players as a person meets them: what they propose and keep, and
// what they say.
#include "IPAddressDialog.h"
#include "KeyDialog.h"
#include "LastBox.h"
#include "TvkTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <initializer_list>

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

// Every prompt shows whole: the key dialog's for the saved battles' key was cut short.
TEST_F(MultiPlayerDialogs, EveryPromptShowsWhole) {
    KeyDialog battles(-1, nullptr);
    KeyDialog side0(0, nullptr);
    KeyDialog side1(1, nullptr);
    IPAddressDialog address(nullptr);
    for (const OneLineDialog* dialog :
         std::initializer_list<const OneLineDialog*>{&battles, &side0, &side1, &address}) {
        const QLabel& label = *dialog->Label();
        SCOPED_TRACE(label.text().toStdString());
        EXPECT_GE(label.width(), label.fontMetrics().horizontalAdvance(label.text()));
        EXPECT_LE(label.geometry().right(), dialog->width());
        EXPECT_EQ(dialog->Edit()->width(), label.width());
    }
}

// A caller who leaves the address empty is told so, and no session starts.
TEST_F(MultiPlayerDialogs, AnEmptyAddressIsSaidToBeEmpty) {
    MainWindow& caller = MakeWindow();
    caller.SetPlayMode(ModemMenu::NoMode);
    ui.AnswerDialog(IDOK); // the player, as proposed
    ui.AnswerDialog([](QDialog& shown) {
        static_cast<IPAddressDialog&>(shown).Edit()->setText("  ");
        return IDOK;
    });
    caller.OnModemClient();
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ(test_support::LastBox(ui).caption, "Direct Play Error");
    EXPECT_EQ(test_support::LastBox(ui).text,
              "Error establishing system as caller\n\nNo IP address was given: type the "
              "address of the host, as \"host\" or \"host:port\".");
    EXPECT_EQ(caller.PlayMode(), ModemMenu::NoMode);
    EXPECT_EQ(caller.Session(), nullptr);
    EXPECT_TRUE(ui.Exhausted());
}

} // namespace
