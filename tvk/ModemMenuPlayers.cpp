// The players of a network game: the two sides' lists, whose first player commands the side, the
// organisations each player is given, and the messages that keep them alike on every machine.
#include "ModemMenu.h"

void ModemMenu::AddPlayer(const CharString&, int, uint32_t) {}

void ModemMenu::AssignAllOrganizations(MultiPlayer&, int) {}

void ModemMenu::AssignOrganization() {}

void ModemMenu::ChangeCommander(int, int) {}

void ModemMenu::DeassignOrganization() {}

void ModemMenu::MarkPlayerDone(uint32_t, int) {}

void ModemMenu::OnMultiPlayerDialog() {}

void ModemMenu::PlayerJoined(const std::string&, uint32_t) {}

void ModemMenu::PlayerLeft(const std::string&, uint32_t) {}

void ModemMenu::PromotePlayer() {}

bool ModemMenu::ReadCommander(const std::string&) {
    return true;
}

bool ModemMenu::ReadJoin(const std::string&) {
    return true;
}

bool ModemMenu::ReadOrganizations(const std::string&) {
    return true;
}

bool ModemMenu::ReadPassControl(const std::string&) {
    return true;
}

bool ModemMenu::ReadPlayer(const std::string&) {
    return true;
}

bool ModemMenu::ReadReady(const std::string&) {
    return true;
}

bool ModemMenu::ReadSwitchSide(const std::string&) {
    return true;
}

void ModemMenu::RemovePlayer(uint32_t) {}

void ModemMenu::ResetAssignments(int) {}

void ModemMenu::ResetPlayerLists() {}

void ModemMenu::SendAllTo(uint32_t) {}

void ModemMenu::SendCommander(int, int) {}

void ModemMenu::SendJoin() {}

void ModemMenu::SendKey(const std::string&) {}

void ModemMenu::SendOrganizations(const MultiPlayer&, int, std::optional<uint32_t>) {}

void ModemMenu::SendPassControl() {}

void ModemMenu::SendPlayer(const MultiPlayer&, int, std::optional<uint32_t>) {}

void ModemMenu::SendReady() {}

void ModemMenu::SendSwitchSide(int, uint32_t, const CharString&) {}

void ModemMenu::SetAssignments(uint32_t, int, const std::vector<int>&) {}

void ModemMenu::SetSide(int side) {
    localSide_ = side;
}

void ModemMenu::SwapPlayerLists() {}

void ModemMenu::SwitchPlayer() {}
