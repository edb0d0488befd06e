/*
 * Steps a battle through its turn sequence and loads, saves and prints that position. Next asks
 * IsLast first, then changes side, phase and turn and adds the hours to the Date base; Read takes
 * the fields in the order Write puts them out. The side field names who acts now, so in phased
 * play it passes to the opponent for defensive fire and back again.
 */
#include "Phase.h"

#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"

#include <istream>
#include <ostream>

Phase::Phase() : side(0), phase(MovementPhase), turn(1), lastTurn(1) {
    TRACE_OP(1, "Phase::Phase");
}

Phase::Phase(int toMove, int phaseCode, const Date& date)
    : Date(date), side(toMove), phase(phaseCode), turn(1), lastTurn(1) {
    TRACE_OP(2, "Phase::Phase");
}

void Phase::Clear() {
    TRACE_OP(1, "Phase::Clear");
    Date::Clear();
    side = 0;
    phase = MovementPhase;
    turn = 1;
    lastTurn = 1;
}

void Phase::CopyFrom(const Phase& other) {
    TRACE_OP(2, "Phase::CopyFrom");
    *this = other;
}

// The battle ends after the other side's last phase of the last turn, or at once when a saved position
// lies past its last turn already.
bool Phase::IsLast(int firstSide, bool phased) const {
    // In phased play the second side also acts during the first side's defensive fire, so side and
    // turn alone would end the battle too early without the phase test.
    return side == OtherSide(firstSide) && turn >= lastTurn && (!phased || phase == AssaultPhase);
}

bool Phase::Next(int firstSide, int hours, bool phased) {
    TRACE_OP(2, "Phase::Next");
    if (IsLast(firstSide, phased))
        return false;
    if (!phased) {
        phase = MovementPhase;
        side = OtherSide(side);
        if (side == firstSide) {
            ++turn;
            AddHours(hours);
        }
        return true;
    }
    // With firstSide 0 a turn runs 0 movement, 1 defensive fire, 0 offensive fire, 0 assault, then
    // 1 movement, 0 defensive fire, 1 offensive fire, 1 assault. Handing the side back here makes
    // the end-of-assault test see the side that moved.
    if (phase == DefensiveFirePhase)
        side = OtherSide(side);
    if (++phase > AssaultPhase) {
        phase = MovementPhase;
        if (side == firstSide) {
            side = OtherSide(side);
        } else {
            ++turn;
            side = firstSide;
            AddHours(hours);
        }
    }
    if (phase == DefensiveFirePhase)
        side = OtherSide(side);
    return true;
}

std::istream& Phase::Read(std::istream& in) {
    TRACE_OP(1, "Phase::Read");
    Date date;
    int values[4];
    if (!date.Read(in) || !(in >> values[0] >> values[1] >> values[2] >> values[3]))
        return in;
    if (values[0] < 0 || values[0] > 1 || values[1] < MovementPhase || values[1] > AssaultPhase) {
        qx::_data_error = true;
        in.setstate(std::ios::failbit);
        return in;
    }
    static_cast<Date&>(*this) = date;
    side = values[0];
    phase = values[1];
    turn = values[2] < 0 ? 0 : values[2];
    lastTurn = values[3];
    return in;
}

std::string Phase::Text(bool phased) const {
    TRACE_OP(4, "Phase::Text");
    return Date::Text() + " " + SideName(side) + " " + (phased ? PhaseName(phase) : "Turn") + ", Turn " +
           std::to_string(turn) + " of " + std::to_string(lastTurn);
}

std::ostream& Phase::Write(std::ostream& out) const {
    TRACE_OP(4, "Phase::Write");
    Date::Write(out);
    return out << ' ' << side << ' ' << phase << ' ' << turn << ' ' << lastTurn;
}

const char* PhaseName(int phase) {
    TRACE_OP(1, "PhaseName");
    static const char* const names[] = {"Movement Phase", "Defensive Fire Phase", "Offensive Fire Phase",
                                        "Assault Phase"};
    // The code indexes the table, so its order must follow PhaseCode; a code outside it gives an
    // empty string, not null.
    return phase >= MovementPhase && phase <= AssaultPhase ? names[phase] : "";
}
