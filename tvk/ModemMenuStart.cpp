// Stand-ins for the starts of the play modes that are not built yet; see ModemMenu.h. The real
// operations replace this file: play by e-mail and hot-seat with the turn files, then the network host
// and caller with network play.
#include "Logging.h"
#include "ModemMenu.h"

namespace {
void NotBuilt(const char* operation, int mode) {
    LOG_AT(LOG_ENGINE, false, WARNING, ID_TEXT, operation,
           "in %s(), play mode %d is not built yet; none started", operation, mode);
}
} // namespace

void ModemMenu::ModemEmailStart() {
    TRACE_OP(1, "ModemMenu::ModemEmailStart");
    NotBuilt("ModemEmailStart", PlayByEmail);
}

void ModemMenu::OnModemClient() {
    TRACE_OP(1, "ModemMenu::OnModemClient");
    NotBuilt("OnModemClient", NetworkCaller);
}

void ModemMenu::OnModemHotSeat() {
    TRACE_OP(1, "ModemMenu::OnModemHotSeat");
    NotBuilt("OnModemHotSeat", HotSeat);
}

void ModemMenu::OnModemServer() {
    TRACE_OP(1, "ModemMenu::OnModemServer");
    NotBuilt("OnModemServer", NetworkHost);
}
