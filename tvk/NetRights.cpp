/*
 * Decides whether the sender of a network message may send it, going by the message's first
 * letter. Allowed has RuleOf turn the letter into a rule and then tests that rule against the
 * facts in Sender, which the caller must have worked out for this very message. NameOf puts the
 * same rules into words. Nothing is stored between calls.
 */
#include "NetRights.h"

#include <string_view>

namespace {

// The letters the sender layer writes for the side that acts: map, schedule and report messages.
constexpr std::string_view ActionLetters = "BCDEFGJLMOPabfghilmnorvwx";
// Letters for orders, order deletions, attachments and strategy, which must also concern the
// sender's own records.
constexpr std::string_view OwnRecordLetters = "HIKN";

} // namespace

bool NetRights::Allowed(char letter, const Sender& sender) {
    switch (RuleOf(letter)) {
    case Rule::Anyone:
        return true;
    case Rule::Itself:
        return sender.aboutItself;
    case Rule::HostOnly:
        return sender.host;
    case Rule::HostOrMoverCommander:
        return sender.host || sender.moverCommander;
    case Rule::HostOrSideCommander:
        return sender.host || sender.textSideCommander;
    case Rule::MoverCommander:
        return sender.moverCommander;
    // Every sender but the host passes.
    case Rule::Caller:
        return !sender.host;
    case Rule::MoverPlayer:
        return sender.moverPlayer;
    case Rule::MoverPlayerOwnRecord:
        return sender.moverPlayer && sender.moverRecord;
    case Rule::Nobody:
        break;
    }
    return false;
}

const char* NetRights::NameOf(Rule rule) {
    switch (rule) {
    case Rule::Anyone:
        return "anyone";
    case Rule::Itself:
        return "only about the sender itself";
    case Rule::HostOnly:
        return "the host only";
    case Rule::HostOrMoverCommander:
        return "the host or the commander of the side to move";
    case Rule::HostOrSideCommander:
        return "the host or the side's commander";
    case Rule::MoverCommander:
        return "the commander of the side to move";
    case Rule::Caller:
        return "callers only";
    case Rule::MoverPlayer:
        return "a player of the side to move";
    case Rule::MoverPlayerOwnRecord:
        return "a player of the side to move, on its own records";
    case Rule::Nobody:
        break;
    }
    return "nobody";
}

// Case matters: 'A' sets the timer and is the host's, while 'a' is an assault and belongs to the
// side to move.
NetRights::Rule NetRights::RuleOf(char letter) {
    switch (letter) {
    case 'c':
        return Rule::Anyone;
    case 'e':
    case 'j':
        return Rule::Itself;
    case 'd':
    case 'y':
    case 'u':
    case 'q':
    case 'A':
        return Rule::HostOnly;
    case 's':
        return Rule::HostOrMoverCommander;
    case 't':
        return Rule::HostOrSideCommander;
    case 'p':
    case 'z':
        return Rule::MoverCommander;
    case 'k':
        return Rule::Caller;
    default:
        break;
    }
    if (OwnRecordLetters.find(letter) != std::string_view::npos)
        return Rule::MoverPlayerOwnRecord;
    if (ActionLetters.find(letter) != std::string_view::npos)
        return Rule::MoverPlayer;
    // A letter found nowhere above is refused, so a new message has to be entered here or in one
    // of the two letter sets before a peer may send it.
    return Rule::Nobody;
}
