#pragma once
// Which member of a network game may send which message. A text names no sender of its own, so the
// receiving machine judges it by who the session says sent it and by what that member is now.
#include <string>

class NetRights {
public:
    // What the receiving machine knows of a text's sender when the text's turn comes.
    struct Sender {
        bool host = false;              // the host of the session
        bool moverCommander = false;    // the commander of the side to move
        bool moverPlayer = false;       // a player of the side to move
        bool aboutItself = false;       // the player id in the text is the sender's own
        bool textSideCommander = false; // the commander of the side the text names
        bool moverRecord = false;       // the record the text changes belongs to the side to move
    };

    // Who may send a letter.
    enum class Rule {
        Anyone,               // chat
        Itself,               // a member's own arrival and readiness
        HostOnly,             // the player lists, commanders, sides and the timer
        HostOrMoverCommander, // the full state
        HostOrSideCommander,  // a player's organisations
        MoverCommander,       // the phase advance, the timer's last minute
        Caller,               // the key
        MoverPlayer,          // the actions of the side to move
        MoverPlayerOwnRecord, // ... on its own records
        Nobody                // no such message
    };

    static Rule RuleOf(char letter);
    static bool Allowed(char letter, const Sender& sender);
    // The rule's name, for the log line of a refused text.
    static const char* NameOf(Rule rule);
};
