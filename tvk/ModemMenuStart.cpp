// Stand-ins for the starts of the network play modes, which are not built yet; see ModemMenu.h.
#include "Logging.h"
#include "ModemMenu.h"

namespace {
void NotBuilt(const char* operation, int mode) {
    LOG_AT(LOG_ENGINE, false, WARNING, ID_TEXT, operation,
           "in %s(), play mode %d is not built yet; none started", operation, mode);
}
} // namespace

void ModemMenu::OnModemClient() {
    TRACE_OP(1, "ModemMenu::OnModemClient");
    NotBuilt("OnModemClient", NetworkCaller);
}

void ModemMenu::OnModemServer() {
    TRACE_OP(1, "ModemMenu::OnModemServer");
    NotBuilt("OnModemServer", NetworkHost);
}
