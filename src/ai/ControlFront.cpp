// The order each formation takes from its front line: the line's two ends and its middle, drawn
// through the lineHexes of its units that hold ground.
#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>
#include <cstdlib>

// Two sweeps find the line's ends: the hex farthest from an arbitrary first hex becomes one end,
// and the hex farthest from that end becomes the other. The middle is then measured against both,
// so these calls can't be reordered. With no hex that holds ground, both ends and the middle fall
// on the centre of the box.
void Control::DrawFrontLine(const Item* organisation, const BoundingBox& box, HexPair ends[2],
                            HexPair& middle) const {
    TRACE_OP(4, "Control::DrawFrontLine");
    const std::vector<HexPair> lineHexes = FrontHexes(organisation, box);
    const HexPair first = FindFrontLine(lineHexes, box);
    ends[0] = FarFrontLine(lineHexes, first);
    ends[1] = FarFrontLine(lineHexes, ends[0]);
    middle = MidFrontLine(lineHexes, ends[0], ends[1]);
}

// A formation with a destination keeps it; one without gets the middle of its line, or its HQ's hex
// when that middle is water.
void Control::EstablishOrder(Item* organisation, const List<Assess>& assessments, const BoundingBox& box) {
    TRACE_OP(2, "Control::EstablishOrder");
    Order* order = OrderSet::Find(organisation, orders[OrderSide(organisation)]);
    const Assess* assessment = Assess::Find(organisation, assessments);
    const int mode = aiData.OrderResetMode;
    // Mode 1 resets without drawing a random number. Mode 2 compares the draw with a quotient that
    // grows with the turns: 0 on turn 1, 0.33 on turn 2, 1 on turn 4. The divisor must stay a
    // floating-point 3.0, since integer division would give 0 for the first three turns.
    const bool reset = mode == 1 || (mode == 2 && (turn - 1) / 3.0 > RandomNumber());
    if (order && reset) {
        if (qx::_loglevel >= 5)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::EstablishOrder",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] Internal Order Reset",
                   "Control::EstablishOrder", turn, SideName(side), organisation->name.c_str(),
                   organisation->id, order->destination.x, order->destination.y);
        order->SetDestination(-1, -1);
    }
    // An order without a destination also ends here when there is no assessment or no box to draw
    // a line from. Whichever reason applies, the order loses its hold flag and keeps its other
    // flags.
    if (order && (order->HasDestination() || !assessment || box.IsEmpty())) {
        order->flags &= ~static_cast<uint32_t>(XHoldOrder);
        return;
    }
    if (!assessment || box.IsEmpty())
        return;
    HexPair ends[2];
    HexPair middle;
    DrawFrontLine(organisation, box, ends, middle);
    HexPair destination = middle;
    // The HQ's hex replaces a water middle only when the HQ is on the map; otherwise the middle
    // stands, water or not.
    if (HexTerrain(middle.x, middle.y) == TerrainWater && OnMap(assessment->hqAt.x, assessment->hqAt.y))
        destination = assessment->hqAt;
    Order established(organisation, destination.x, destination.y, box.xmin, box.xmax, box.ymin, box.ymax,
                      assessment->hq, assessment->hqAt.x, assessment->hqAt.y, 0);
    // The ends go into the order before it is handed on, because AddNewOrder is the last step
    // here.
    established.SetFront(ends[0], ends[1]);
    AIMove::AddNewOrder(established, true);
}

void Control::EvalAssessment(const List<Assess>& assessments) {
    TRACE_OP(2, "Control::EvalAssessment");
    for (Item* organisation : SideFormations(side)) {
        const Assess* assessment = Assess::Find(organisation, assessments);
        // OrgAssessed drops formations without an HQ of their own or with nothing counted. The
        // null test comes first because the box below is read through the pointer.
        if (!assessment || !OrgAssessed(organisation, assessments))
            continue;
        const BoundingBox& box = assessment->box;
        if (qx::_loglevel >= 5)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::EvalAssessment",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Establish Order TL [%d,%d] BR [%d,%d]",
                   "Control::EvalAssessment", turn, SideName(side), organisation->name.c_str(),
                   organisation->id, box.xmin, box.ymin, box.xmax, box.ymax);
        EstablishOrder(organisation, assessments, box);
    }
}

// Equally far goes to the hex nearer the enemy; the start itself counts at distance 0.
HexPair Control::FarFrontLine(const std::vector<HexPair>& lineHexes, HexPair from) const {
    TRACE_OP(2, "Control::FarFrontLine");
    HexPair best = from;
    int bestDistance = 0;
    int bestDanger = danger(from.x, from.y);
    for (const HexPair& hex : lineHexes) {
        const int distance = HexDistance(hex.x, hex.y, from.x, from.y);
        const int hexDanger = danger(hex.x, hex.y);
        // The distance decides and danger, smaller toward the enemy, only breaks ties: of two
        // hexes 4 away with dangers 3 and 2 the second wins. When both values are equal the
        // earlier hex stays.
        if (distance > bestDistance || (distance == bestDistance && hexDanger < bestDanger)) {
            best = hex;
            bestDistance = distance;
            bestDanger = hexDanger;
        }
    }
    return best;
}

HexPair Control::FindFrontLine(const std::vector<HexPair>& lineHexes, const BoundingBox& box) const {
    TRACE_OP(2, "Control::FindFrontLine");
    // This hex only seeds the search for the ends, so the first in x then y order will do. The
    // centre of the box rounds down: columns 4 to 9 give 6.
    if (!lineHexes.empty())
        return lineHexes.front();
    return {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
}

// A hex one step less balanced between the ends but nearer the enemy takes the middle.
HexPair Control::FixMidFrontLine(const std::vector<HexPair>& lineHexes, HexPair a, HexPair b,
                                 HexPair middle) const {
    TRACE_OP(4, "Control::FixMidFrontLine");
    const int imbalance =
        std::abs(HexDistance(middle.x, middle.y, a.x, a.y) - HexDistance(middle.x, middle.y, b.x, b.y));
    const int middleDanger = danger(middle.x, middle.y);
    for (const HexPair& hex : lineHexes) {
        const int difference =
            std::abs(HexDistance(hex.x, hex.y, a.x, a.y) - HexDistance(hex.x, hex.y, b.x, b.y));
        // With the middle 3 hexes from each end, the imbalance is 0, so a hex 2 from one end and 3
        // from the other qualifies if its danger is smaller. The first match in list order is
        // returned, not the one nearest the enemy.
        if (difference == imbalance + 1 && danger(hex.x, hex.y) < middleDanger)
            return hex;
    }
    return middle;
}

// The lineHexes of the box, x then y, that hold a unit of the formation able to hold ground.
std::vector<HexPair> Control::FrontHexes(const Item* organisation, const BoundingBox& box) const {
    TRACE_OP(4, "Control::FrontHexes");
    std::vector<HexPair> lineHexes;
    if (box.IsEmpty())
        return lineHexes;
    // The box is cut to the map on all four sides, because stacks is indexed with these
    // coordinates.
    for (int x = std::max(box.xmin, 0); x <= box.xmax && x < width; ++x) {
        for (int y = std::max(box.ymin, 0); y <= box.ymax && y < height; ++y) {
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                if (node->value.unit && InOrgOfSide(organisation, node->value) &&
                    node->value.unit->CanHoldGround()) {
                    lineHexes.push_back({x, y});
                    // One qualifying unit is enough, and stopping here keeps a stacked hex from
                    // being listed twice.
                    break;
                }
            }
        }
    }
    return lineHexes;
}

// The hex most evenly between the ends; equal balance goes to the hex nearer the enemy.
HexPair Control::MidFrontLine(const std::vector<HexPair>& lineHexes, HexPair a, HexPair b) const {
    TRACE_OP(2, "Control::MidFrontLine");
    HexPair best = a;
    // The search starts from end a, which is 0 from itself and the whole line's length from b, so
    // that length is its imbalance.
    int bestDifference = HexDistance(a.x, a.y, b.x, b.y);
    int bestDanger = danger(a.x, a.y);
    for (const HexPair& hex : lineHexes) {
        const int difference =
            std::abs(HexDistance(hex.x, hex.y, a.x, a.y) - HexDistance(hex.x, hex.y, b.x, b.y));
        const int hexDanger = danger(hex.x, hex.y);
        if (difference < bestDifference || (difference == bestDifference && hexDanger < bestDanger)) {
            best = hex;
            bestDifference = difference;
            bestDanger = hexDanger;
        }
    }
    return FixMidFrontLine(lineHexes, a, b, best);
}
