// The multi-player layer's answers to the View menu until the play modes come: without a peer
// session every stack may be commanded and nobody has organisations assigned.
#include "Draw.h"
#include "Logging.h"
#include "ModemMenu.h"

bool ModemMenu::CanCommandHex(int, int) const {
    return true;
}

void ModemMenu::HighlightAssigned() {
    TRACE_OP(1, "ModemMenu::HighlightAssigned");
    const List<Item*> mine;
    const List<Item*> others;
    View()->SetCommandedHighlight(mine, others);
}
