// Which member of a network game may send which message, by what the receiver knows of the sender.
#include "NetRights.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Sender = NetRights::Sender;

// The roles a sender can have, one fact each, and a stranger that has none.
Sender Stranger() {
    // The helpers below set just the flags they name, so the cases hold only while Sender's own
    // defaults leave every other flag false.
    return {};
}
Sender Host() {
    Sender s;
    s.host = true;
    return s;
}
Sender MoverCommander() {
    Sender s;
    s.moverCommander = true;
    // A commander counts as a player of the mover too, so the "s" and "pz" rows for MoverCommander
    // and MoverPlayer differ by moverCommander alone.
    s.moverPlayer = true;
    return s;
}
Sender MoverPlayer() {
    Sender s;
    s.moverPlayer = true;
    return s;
}

// One row stands for several messages: each character of letters is checked by itself against the
// same sender and the same expected answer.
struct Case {
    const char* letters;
    Sender sender;
    bool allowed;
    const char* who;
};

TEST(NetRightsTest, EachLetterComesOnlyFromTheRolesThatMaySendIt) {
    Sender itself = Stranger();
    itself.aboutItself = true;
    // This flag is set apart from moverCommander because "t" depends on the side being written to:
    // the row with this sender passes, the one with MoverCommander is refused.
    Sender sideCommander = Stranger();
    sideCommander.textSideCommander = true;
    Sender ownRecord = MoverPlayer();
    ownRecord.moverRecord = true;
    // With ownRecord and MoverPlayer this shows that "HIKN" needs both facts: moverPlayer with
    // moverRecord is allowed, either one alone is refused.
    Sender recordOnly = Stranger();
    recordOnly.moverRecord = true;
    // The last row probes the edges of the alphabet: '[' follows 'Z', '`' precedes 'a' and '{'
    // follows 'z', so a range check that is off by one would show here.
    const Case cases[] = {
        {"c", Stranger(), true, "chat from anyone"},
        {"ej", itself, true, "a member's own arrival and readiness"},
        {"ej", Host(), false, "the host speaking for another member"},
        {"ej", MoverCommander(), false, "a commander speaking for another member"},
        {"dyuqA", Host(), true, "the host's lists, commanders, sides and timer"},
        {"dyuqA", MoverCommander(), false, "the same from a commander"},
        {"s", Host(), true, "the host's full state"},
        {"s", MoverCommander(), true, "the mover's commander resyncs"},
        {"s", MoverPlayer(), false, "a plain player resyncs"},
        {"t", Host(), true, "the host hands out organisations"},
        {"t", sideCommander, true, "the side's own commander does"},
        {"t", MoverCommander(), false, "the mover's commander on the other side's players"},
        {"pz", MoverCommander(), true, "the mover's commander ends the phase"},
        {"pz", Host(), false, "the host when it does not command the mover"},
        {"pz", MoverPlayer(), false, "a plain player of the mover"},
        {"k", MoverPlayer(), true, "a caller's key"},
        {"k", Stranger(), true, "any caller's key"},
        {"k", Host(), false, "a key from the host"},
        {"BCDEFGJLMOPabfghilmnorvwx", MoverPlayer(), true, "the mover's actions"},
        {"BCDEFGJLMOPabfghilmnorvwx", Host(), false, "actions of a host that does not move"},
        {"BCDEFGJLMOPabfghilmnorvwx", Stranger(), false, "actions of the other side"},
        {"HIKN", ownRecord, true, "the mover on its own records"},
        {"HIKN", MoverPlayer(), false, "the mover on the other side's records"},
        {"HIKN", recordOnly, false, "the other side on the mover's records"},
        {"QZ[`\x01\x7f!{", Host(), false, "letters no message has"},
    };
    for (const Case& c : cases) {
        // The terminating zero ends the walk, so a zero byte cannot be tested as a letter through
        // this table.
        for (const char* letter = c.letters; *letter; ++letter) {
            SCOPED_TRACE(std::string(c.who) + ": '" + *letter + "'");
            EXPECT_EQ(NetRights::Allowed(*letter, c.sender), c.allowed);
        }
    }
}

// A letter the dispatcher reads but the table forgot would be refused from everyone.
TEST(NetRightsTest, EveryLetterTheDispatcherReadsHasARule) {
    // Kept by hand: a letter new to the dispatcher goes here and into a row above, which now cover
    // the same 42 letters.
    const std::string dispatched = "afxElFGMbghiorvwBCDHIJKLNOPmnAcdejqtuyzkps";
    for (const char letter : dispatched) {
        SCOPED_TRACE(std::string(1, letter));
        // This proves only that some rule exists; whether it is the right one is settled by the
        // cases above.
        EXPECT_NE(NetRights::RuleOf(letter), NetRights::Rule::Nobody);
    }
}

} // namespace
