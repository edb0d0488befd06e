// Battles saved in network play: the saving machine's side and the battle, enciphered with the key the
// players chose, and the key itself.
#include "ModemMenu.h"

bool ModemMenu::DecodeBattle(char*, long) const {
    return false;
}

bool ModemMenu::ModemRead(std::istream&) {
    return false;
}

bool ModemMenu::ModemWrite(std::ostream&) {
    return false;
}

void ModemMenu::OnNewEncryptionKey() {}

void ModemMenu::XorWithKey(char*, long) const {}
