// The texts of a unit box: factor lines, name line, status slots and the counts on the shift buttons.
// Each comes with its colour and place, so the drawing is one small routine and tests need no fonts.
#include "Control.h"
#include "Counter.h"
#include "Direction.h"
#include "FileTextUi.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"
#include "xmfc/MemoryBitmap.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

const QColor White(255, 255, 255);
const QColor HighlightYellow(235, 235, 0);
const QColor MoveGreen(0, 235, 0);
const QColor MoveYellow(235, 235, 0);
const QColor MoveOrange(235, 100, 0);
// Indexed by the fatigue level, which FactorLines clamps to 0 to 2.
const QColor FatigueColours[3] = {QColor(0, 235, 0), QColor(235, 235, 0), QColor(235, 100, 0)};
const QColor Red(235, 0, 0);
const QColor WarningOrange(255, 128, 0);
const QColor Gold(235, 192, 0);

constexpr int StatusSlots = 3;
constexpr int LeftAlign = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int RightAlign = Qt::AlignRight | Qt::AlignVCenter;
constexpr int Centred = Qt::AlignHCenter | Qt::AlignVCenter;

// A rectangle from its left, top, right and bottom edges, the right and bottom ones outside.
QRect Edges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

std::string Number(int value) {
    return std::to_string(value);
}

PanelText FactorText(std::string text, QColor colour, const QRect& place, int align) {
    return PanelText{std::move(text), colour, place, align, PanelText::Shadowed, PanelText::Bold};
}

} // namespace

// Returns four lines in a fixed order: strength, morale, phase or movement, fatigue. The FitRow
// calls at the end rely on this order, so each branch must add exactly one line. The counter must
// have a unit.
std::vector<PanelText> HexInfo::FactorLines(const Counter& counter, int x, int y, int w) const {
    TRACE_OP(4, "HexInfo::FactorLines");
    const UnitItem& unit = *counter.unit;
    const bool hidden = IsHidden(counter);
    std::vector<PanelText> lines;

    const int s = counter.strength;
    // The strength and morale places cover the same row and overlap: one text starts 8 pixels
    // inside the left edge, the other ends 8 pixels inside the right edge. FitRow later keeps the
    // two texts apart.
    const QRect strengthPlace = Edges(x + 8, y + 80, x + w + 8, y + 98);
    if (hidden) {
        // Under fog the strength is masked, and how far depends on whether the hex's units are
        // known and the counter is out of cover.
        const bool known = engine->HexUnitsKnown(hexX, hexY) && !engine->InCover(counter, hexX, hexY);
        lines.push_back(FactorText(MaskedStrength(s, known) + " " + unit.EquipmentNoun(s, hidden), White,
                                   strengthPlace, LeftAlign));
    } else if (unit.type == TypeSUP) {
        lines.push_back(
            FactorText(Number(s) + " " + unit.EquipmentNoun(s, hidden), White, strengthPlace, LeftAlign));
    } else {
        const int total = counter.TotalStrength();
        // Integer division rounds the share down, so 7 of 9 shows as 77%. The test for 0 avoids a
        // division by zero for a counter without a total strength.
        const int percent = total != 0 ? s * 100 / total : 0;
        lines.push_back(
            FactorText(Number(s) + " " + unit.EquipmentNoun(s, hidden) + " (" + Number(percent) + "%)",
                       s < total ? HighlightYellow : White, strengthPlace, LeftAlign));
    }

    const QRect moralePlace = Edges(x, y + 80, x + w - 8, y + 98);
    if (hidden) {
        lines.push_back(FactorText("Morale ?", White, moralePlace, RightAlign));
    } else {
        const int m = engine->Morale(counter, hexX, hexY, false);
        // Yellow marks a morale that differs from the unit's own value, whether it is higher or
        // lower.
        lines.push_back(FactorText(m > 0 ? std::string("Morale ") + MoraleLetter(m) : "No Morale",
                                   m != unit.morale ? HighlightYellow : White, moralePlace, RightAlign));
    }

    lines.push_back(PhaseLine(counter, x, y, w));

    const QRect fatiguePlace = Edges(x, y + 97, x + w - 8, y + 115);
    const int f = counter.fatigue;
    if (hidden)
        lines.push_back(FactorText("Fatigue ?", White, fatiguePlace, RightAlign));
    else if (f == 0)
        lines.push_back(FactorText("Fatigue 0", White, fatiguePlace, RightAlign));
    else
        lines.push_back(FactorText(f == Counter::MaxFatigue ? "Max Fatigue" : "Fatigue " + Number(f),
                                   FatigueColours[std::clamp(engine->FatigueLevel(counter), 0, 2)],
                                   fatiguePlace, RightAlign));
    FitRow(lines[0], lines[1]);
    FitRow(lines[2], lines[3]);
    return lines;
}

// Fits two texts that share a row. Both shrink together, pixel by pixel, until they fit with a
// space between them or reach the minimum size. If that is not enough, the left text is cut with
// an ellipsis and the right one stays whole. The measuring font comes from the left text, so both
// need the same face.
void HexInfo::FitRow(PanelText& left, PanelText& right) const {
    TRACE_OP(4, "HexInfo::FitRow");
    // QRect::right() is the last column inside the rectangle, hence the + 1. For a box 120 wide at
    // x = 0 the row runs from 8 to 112, which leaves room for 104 pixels.
    const int room = right.place.right() + 1 - left.place.left();
    const QString leftText = qx::FromFileText(left.text);
    const QString rightText = qx::FromFileText(right.text);
    QFont font = TextFont(left);
    const auto needed = [&](const QFontMetrics& metrics) {
        return metrics.horizontalAdvance(leftText) + metrics.horizontalAdvance(' ') +
               metrics.horizontalAdvance(rightText);
    };
    while (needed(QFontMetrics(font)) > room && font.pixelSize() > MinimumTextPixels)
        font.setPixelSize(font.pixelSize() - 1);
    // The size is written down when the text had to shrink; otherwise TextFont goes on choosing
    // the normal size of the face.
    if (font.pixelSize() != TextFont(left).pixelSize())
        left.pixelSize = right.pixelSize = font.pixelSize();
    const QFontMetrics metrics(font);
    if (needed(metrics) > room) {
        // The left text gets what the space and the right text leave over. With 104 pixels of
        // room, a right text of 50 and a space of 4, that is 50.
        const int width = room - metrics.horizontalAdvance(' ') - metrics.horizontalAdvance(rightText);
        left.text = qx::ToFileText(metrics.elidedText(leftText, Qt::ElideRight, std::max(0, width)));
    }
}

void HexInfo::FitWidth(PanelText& text) const {
    TRACE_OP(4, "HexInfo::FitWidth");
    // NameLine passes a place without width when the name bar picture is missing. The text is then
    // kept as it is, as eliding to zero width would lose it.
    if (text.place.width() <= 0)
        return;
    const QString words = qx::FromFileText(text.text);
    QFont font = TextFont(text);
    while (QFontMetrics(font).horizontalAdvance(words) > text.place.width() &&
           font.pixelSize() > MinimumTextPixels)
        font.setPixelSize(font.pixelSize() - 1);
    if (font.pixelSize() != TextFont(text).pixelSize())
        text.pixelSize = font.pixelSize();
    // Text that fits after the shrinking passes through elidedText unchanged.
    text.text = qx::ToFileText(QFontMetrics(font).elidedText(words, Qt::ElideRight, text.place.width()));
}

// A third factor forces the long form even when the value is 0: (0, 2, 5) gives "0/2/5", (4, 2, 0)
// gives "4/2" and (0, 2, 0) gives "0". Three 32-bit numbers of up to 11 characters, two slashes
// and the closing null need 36 bytes, so the buffer of 48 holds them.
std::string HexInfo::FormatFactors(int value, int range, int third) {
    TRACE_OP(4, "HexInfo::FormatFactors");
    char text[48];
    if (third != 0)
        std::snprintf(text, sizeof text, "%d/%d/%d", value, range, third);
    else if (value != 0)
        std::snprintf(text, sizeof text, "%d/%d", value, range);
    else
        return "0";
    return text;
}

// Returns the text and sets the colour through the reference. The colour is assigned on the first
// step, so the caller need not set it beforehand.
std::string HexInfo::MovementLine(const Counter& counter, QColor& colour) const {
    TRACE_OP(4, "HexInfo::MovementLine");
    colour = White;
    if (counter.workFlags & WorkAssaultCommitted) {
        colour = HighlightYellow;
        return "Attacking";
    }
    std::string text;
    const int allowance = engine->MovementAllowance(counter);
    const int spent = counter.moved;
    const bool phased = (engine->optionFlags & 1) != 0;
    if (IsHidden(counter)) {
        text = "Movement ?";
    } else if (!phased && allowance == 0 && Count::HasAttackFactors(counter)) {
        text = "Fire Ability " + Number(engine->FullMovement(counter) - spent);
        if (!engine->CanStillFire(counter))
            colour = MoveOrange;
        else if (spent > 0)
            colour = MoveGreen;
    } else {
        const int remaining = std::max(0, allowance - spent);
        // The colour follows the share that is left. With an allowance of 12, 0 to 3 is orange, 4
        // to 7 is yellow, and from 8 it is green if something was spent, else white. The separate
        // test for 0 is needed for allowances below 3, where a third rounds down to 0.
        if (remaining == 0 || remaining < allowance / 3)
            colour = MoveOrange;
        else if (remaining < 2 * allowance / 3)
            colour = MoveYellow;
        else if (spent > 0)
            colour = MoveGreen;
        text = (counter.flags & CounterSaveCosts) ? "Movement [" + Number(remaining) + "]"
                                                  : "Movement " + Number(remaining);
    }
    // The letter is added to whichever text was built above, so "Movement 6" becomes "Movement
    // 6R". Rail comes before travel if both flags are set.
    if (counter.flags & CounterRail)
        text += "R";
    else if (counter.flags & CounterTravel)
        text += "T";
    return text;
}

PanelText HexInfo::NameLine(const Counter& counter, int x, int y, int w) const {
    TRACE_OP(4, "HexInfo::NameLine");
    const int barWidth = nameBar ? nameBar->Width() : 0;
    const int barHeight = nameBar ? nameBar->Height() : 0;
    // The place is the name bar centred in the box: a bar of 100 in a box of 120 starts 10 pixels
    // in.
    const QRect place(x + (w - barWidth) / 2, y + 60 + 3, barWidth, barHeight);
    PanelText line{"", White, place, Centred, PanelText::Plain, PanelText::Small};
    if (IsHidden(counter)) {
        // A hidden counter shows its command name if the hex lies in an enemy zone of control, and
        // otherwise no name at all.
        line.text =
            engine->InEnemyZOC(hexX, hexY, counter.Side()) ? counter.unit->CommandName().c_str() : "Unknown";
    } else {
        line.text = Count::CounterName(counter).c_str();
        if (counter.flags & CounterOutOfCommand)
            line.colour = Gold;
    }
    FitWidth(line);
    return line;
}

// In phased mode the acting side's counters show their fire state in phases 1 and 2 and their
// assault state in phase 3. In the remaining cases the slot holds the movement line. The tests run
// in order of precedence, so a counter that has fired says so whatever CanFire would answer.
PanelText HexInfo::PhaseLine(const Counter& counter, int x, int y, int w) const {
    TRACE_OP(4, "HexInfo::PhaseLine");
    const QRect place = Edges(x + 8, y + 97, x + w + 8, y + 115);
    const bool phased = (engine->optionFlags & 1) != 0;
    const int phase = engine->phase;
    if (phased && counter.Side() == engine->side && (phase == 1 || phase == 2)) {
        if (counter.flags & CounterFired)
            return FactorText("Has Fired", HighlightYellow, place, LeftAlign);
        if (engine->CanFire(counter, false))
            return FactorText(counter.moved > 0 ? "Has Moved" : "Not Fired", White, place, LeftAlign);
        return FactorText("Cannot Fire", White, place, LeftAlign);
    }
    if (phased && counter.Side() == engine->side && phase == 3) {
        // A committed assault is tested before a finished one, so a counter with both flags reads
        // "Attacking".
        if (counter.workFlags & WorkAssaultCommitted)
            return FactorText("Attacking", HighlightYellow, place, LeftAlign);
        if (counter.flags & CounterAssaulted)
            return FactorText("Has Assaulted", HighlightYellow, place, LeftAlign);
        return FactorText(engine->CanAttack(counter) ? "Not Assaulted" : "Cannot Assault", White, place,
                          LeftAlign);
    }
    QColor colour;
    std::string text = MovementLine(counter, colour);
    return FactorText(std::move(text), colour, place, LeftAlign);
}

std::vector<PanelText> HexInfo::ShiftButtonTexts(int x, int y) const {
    TRACE_OP(2, "HexInfo::ShiftButtonTexts");
    std::vector<PanelText> texts;
    const MemoryBitmap* back = ShiftPictureAt(Vertical() ? ShiftUp : ShiftLeft);
    const MemoryBitmap* forward = ShiftPictureAt(Vertical() ? ShiftDown : ShiftRight);
    const QRect backPlace(x, y, back ? back->Width() : 0, back ? back->Height() : 0);
    // The forward button lies to the right of the back button in a vertical panel and below it in
    // a horizontal one. A missing back picture has size 0, and the forward place then stays at the
    // given corner.
    QRect forwardPlace(x, y, forward ? forward->Width() : 0, forward ? forward->Height() : 0);
    if (Vertical())
        forwardPlace.moveLeft(x + backPlace.width());
    else
        forwardPlace.moveTop(y + backPlace.height());
    if (firstShown > 0)
        texts.push_back({Number(firstShown), White, backPlace, Centred, PanelText::Plain, PanelText::Small});
    // The forward count is what lies beyond the last box shown: with 9 units, room for 4 and the
    // first 2 shifted away, 9 - 4 - 2 = 3 remain.
    if (more)
        texts.push_back({Number(StackCount() - capacity - firstShown), White, forwardPlace, Centred,
                         PanelText::Plain, PanelText::Small});
    return texts;
}

std::vector<PanelText> HexInfo::StatusLines(const Counter& counter, int x, int y, int w) const {
    TRACE_OP(4, "HexInfo::StatusLines");
    // The slots fill from the middle one to the lower and then the upper, so a single status sits
    // at the centre. Neighbouring slots overlap by 4 pixels.
    const std::array<QRect, StatusSlots> places = {
        Edges(x, y + 25, x + w, y + 45), Edges(x, y + 41, x + w, y + 61), Edges(x, y + 9, x + w, y + 29)};
    std::vector<PanelText> lines;
    auto add = [&](std::string text, QColor colour) {
        // Once the three slots are taken, further statuses are dropped. The order of the tests
        // below is therefore their priority: a captured, facing, broken and disrupted counter does
        // not show the last of these.
        if (lines.size() < places.size())
            lines.push_back(PanelText{std::move(text), colour, places[lines.size()], Centred,
                                      PanelText::Outlined, PanelText::Bold});
    };
    const UnitItem& unit = *counter.unit;
    const uint32_t flags = counter.flags;
    const uint32_t flags2 = counter.flags2;
    const bool hidden = IsHidden(counter);
    const QColor workColour = Count::CanWork(counter) ? White : WarningOrange;

    if (flags & CounterCaptured)
        add(" CAPTURED ", White);
    if (flags & CounterFacing)
        add(std::string(" Facing ") + DirectionName(counter.facing.Value()) + " ", White);
    if (flags & CounterBroken)
        add(" BROKEN ", Red);
    if (engine->IsDisrupted(counter))
        add(" DISRUPTED ", Red);
    if (flags & CounterDeploying)
        add(" Deploying ", Red);
    if ((flags2 & CounterPatrolling) && !hidden)
        add(" Patrolling ", White);
    if (!hidden) {
        // One weapon at most is named, so that a counter carrying several kinds does not use up
        // the slots.
        if (flags2 & CounterChemical)
            add(" Has Chemical Weapon ", White);
        else if (flags2 & CounterNPChemical)
            add(" Has NP Chemical Weapon ", White);
        else if (flags2 & CounterNuclear)
            add(" Has Nuclear Weapon ", White);
    }
    if (flags & CounterOnFoot)
        add(" On Foot ", White);
    if (flags & CounterPlotted) {
        // Bridge work shows even on a hidden counter, while another plotted action is withheld
        // from the opponent's view.
        if (unit.type == TypeENG || (unit.flags & 0x10))
            add(" Bridge Ops ", White);
        else if (!hidden)
            add(" Plotted ", White);
    }
    if (flags2 & CounterNoBridge)
        add(" NO BRIDGE ", WarningOrange);
    else if (flags & CounterHasBridge)
        add(" Has Bridge ", White);
    if (flags & CounterDiggingIn)
        add(" Digging-In ", White);
    if (flags & CounterClearing) {
        // The hex flags are tested in this order, so where both masks match, the obstacles are
        // named. Rubble is the answer when neither matches.
        const char* text = engine->HexFlag(hexX, hexY, 0x80)   ? " Clearing Obstacles "
                           : engine->HexFlag(hexX, hexY, 0x70) ? " Clearing Mines "
                                                               : " Clearing Rubble ";
        add(text, workColour);
    }
    if (flags & CounterLayingMines)
        add(" Laying Mines ", workColour);
    if (!hidden) {
        // For a supply unit on the move this one text replaces the ammunition and fuel warnings.
        if (unit.type == TypeSUP && (flags & (CounterRail | CounterTravel))) {
            add(" UNAVAILABLE ", WarningOrange);
        } else if (flags & CounterLowAmmo) {
            // The low ammunition flag reads differently by kind of unit: a headquarters is out of
            // command and artillery is unavailable. For other units low fuel is joined to the same
            // text, which saves a slot.
            if (unit.IsHQ()) {
                add(" OUT OF COMMAND ", WarningOrange);
            } else if (Count::IsArtillery(counter)) {
                add(" UNAVAILABLE ", WarningOrange);
                if (flags & CounterLowFuel)
                    add(" LOW FUEL ", WarningOrange);
            } else {
                add((flags & CounterLowFuel) ? " LOW AMMO/FUEL " : " LOW AMMO ", WarningOrange);
            }
        } else if (flags & CounterLowFuel) {
            add(" LOW FUEL ", WarningOrange);
        }
        if (flags & CounterFixed)
            add(" FIXED ", WarningOrange);
    }
    if (flags & CounterIsolated)
        add(" ISOLATED ", Red);
    if (!hidden) {
        if (flags & CounterStockpiled)
            add(" Stockpiled ", White);
        if (flags & CounterSetUp)
            add(unit.type == TypeENG ? " Has Boats " : " Setup Required ",
                unit.type == TypeENG ? White : WarningOrange);
    }
    return lines;
}

// The bold face is larger only on screens of more than 96 pixels per logical inch.
QFont HexInfo::TextFont(const PanelText& text) const {
    QFont font("Arial");
    if (text.font == PanelText::Bold) {
        font.setPixelSize(logicalDpiY() > 96 ? 16 : 14);
        font.setWeight(QFont::Bold);
    } else {
        font.setPixelSize(12);
    }
    // Comes last so that a size chosen by FitRow or FitWidth overrides the size of the face; 0
    // keeps the normal size.
    if (text.pixelSize > 0)
        font.setPixelSize(text.pixelSize);
    return font;
}
