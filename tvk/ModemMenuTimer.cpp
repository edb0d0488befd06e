// The turn timer of network play, which limits how long a side may take, and the players' chat.
#include "ModemMenu.h"

void ModemMenu::OnCommunicationDialog() {}

void ModemMenu::OnModemTimer() {}

bool ModemMenu::ReadChat(const std::string&) {
    return true;
}

bool ModemMenu::ReadTimer(const std::string&) {
    return true;
}

bool ModemMenu::ReadTimerTick(const std::string&) {
    return true;
}

void ModemMenu::ResetTimer() {}

void ModemMenu::SendChat(bool, const std::string&) {}

void ModemMenu::SendTimer() {}

void ModemMenu::SendTimerTick() {}

void ModemMenu::TurnTimerTick() {}
