// The force assessment of the side to move: one record per formation with units on the map or due.
#include "AI.h"
#include "CompoundItem.h"
#include "Logging.h"
#include "Scheduled.h"
#include "UnitItem.h"

// Appends to the list without clearing it, so records already there go on adding up. The order of
// the three calls fixes the order of new records.
void AI::AssessForces(List<Assess>& list) const {
    TRACE_OP(2, "AI::AssessForces");
    MapAssessForces(list);
    SlatedAssessForces(list);
    ReinfAssessForces(list);
}

void AI::AssessForces(List<Assess>& list, const List<Counter>& counters, int x, int y, bool reinforcement,
                      bool entrenched) const {
    TRACE_OP(4, "AI::AssessForces");
    for (const ListNode<Counter>* node = counters.head; node; node = node->next)
        AssessForces(list, node->value, x, y, reinforcement, entrenched);
}

void AI::AssessForces(List<Assess>& list, const Counter& counter, int x, int y, bool reinforcement,
                      bool entrenched) const {
    TRACE_OP(4, "AI::AssessForces");
    if (!counter.unit || (counter.flags & CounterCaptured))
        return;
    // Climbs the parent links to the top, so a unit two levels down adds to two records. A record
    // is made only when the formation is first met, which keeps one per formation.
    for (Item* formation = counter.unit->parent; formation; formation = formation->parent) {
        Assess* record = Assess::Find(formation, list);
        if (!record)
            record = &ListAppend(list, Assess(formation))->value;
        record->Add(counter, x, y, reinforcement, entrenched);
    }
}

void AI::MapAssessForces(List<Assess>& list) const {
    TRACE_OP(2, "AI::MapAssessForces");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The fortification flag belongs to the hex, so the whole stack counts as entrenched
            // or none of it does.
            if (OccupyingSide(x, y) == side)
                AssessForces(list, stacks(x, y), x, y, false, HexFlag(x, y, HexAnyFortification));
        }
    }
}

void AI::ReinfAssessForces(List<Assess>& list) const {
    TRACE_OP(2, "AI::ReinfAssessForces");
    // Units still to arrive are counted at their entry hex, as reinforcements and never as
    // entrenched.
    for (const ListNode<Reinforce>* group = reinforcements[MoverSlot()].head; group; group = group->next) {
        const HexPair entry = group->value.arrival;
        if (group->value.Side() == side && OnMap(entry.x, entry.y))
            AssessForces(list, group->value.counters, entry.x, entry.y, true, false);
    }
}

void AI::SlatedAssessForces(List<Assess>& list) const {
    TRACE_OP(2, "AI::SlatedAssessForces");
    for (const ListNode<Scheduled>* group = scheduled.head; group; group = group->next) {
        const HexPair entry = group->value.arrival;
        // Groups of both sides may share this one list, so the side test is needed here; the map
        // test keeps entry hexes off the map out of the records.
        if (group->value.Side() == side && OnMap(entry.x, entry.y))
            AssessForces(list, group->value.counters, entry.x, entry.y, true, false);
    }
}
