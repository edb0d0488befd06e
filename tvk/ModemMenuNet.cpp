// The network session of the multi-player layer: hosting and calling, members joining and leaving, and
// which member may send what.
#include "Logging.h"
#include "ModemMenu.h"

void ModemMenu::AttachSession(std::unique_ptr<SessionLink> link) {
    TRACE_OP(1, "ModemMenu::AttachSession");
    session_ = std::move(link);
    if (session_)
        sessionPlayer_ = session_->LocalId();
    else
        sessionPlayer_.reset();
}

void ModemMenu::OnBecameHost() {}

void ModemMenu::OnModemClient() {
    TRACE_OP(1, "ModemMenu::OnModemClient");
    LOG_AT(LOG_ENGINE, false, WARNING, ID_TEXT, "ModemMenu::OnModemClient", "network caller not built yet");
}

void ModemMenu::OnModemServer() {
    TRACE_OP(1, "ModemMenu::OnModemServer");
    LOG_AT(LOG_ENGINE, false, WARNING, ID_TEXT, "ModemMenu::OnModemServer", "network host not built yet");
}

void ModemMenu::OnNetworkText(uint32_t, const std::string&) {}

void ModemMenu::OnPlayerJoined() {}

void ModemMenu::OnPlayerLeft() {}

void ModemMenu::OnResyncWithRemote() {}
