/*
 * Moves a battle from one phase to the next by alternating engine calls with calls on the view.
 * AdvanceNext closes the old phase and hands over to NewPhase, which has the engine fill a
 * PhaseChange and passes its report to StartOfPhase; there the due strategies are settled before
 * the A/I starts. A false from PhaseStarts holds back both the strategies and the A/I, a false
 * from PhaseBegins only the A/I. The driver keeps references to the engine and the view, so both
 * must outlive it.
 */
#include "PhaseDriver.h"

#include "Logging.h"
#include "Misc.h"
#include "Random.h"

// For the change made in NewPhase this runs after StartOfPhase has returned, because the report
// passed there is still part of the change.
PhaseChange::~PhaseChange() {
    ListFreeAll(hexes);
    for (List<int>* list : {&arrived, &released, &supplied, &withdrawn, &restored, &recovered})
        ListFreeAll(*list);
}

PhaseDriver::PhaseDriver(Control& engine, PhaseDriverView& view) : engine_(engine), view_(view) {}

bool PhaseDriver::AdvanceNext() {
    TRACE_OP(1, "PhaseDriver::AdvanceNext");
    view_.PhaseEnds();
    if (!engine_.NextPhase()) {
        view_.BattleEnds();
        return false;
    }
    return NewPhase(true);
}

// Pre-orders name strategies by position: the positions after a removed strategy close up in every case.
void PhaseDriver::Apply(Strategy& strategy, int position, int operation, bool byPerson) {
    TRACE_OP(1, "PhaseDriver::Apply");
    // Operation 0 leaves this null, so the report is made for a strategy that took no operation.
    ListNode<Operation>* chosen = operation > 0 ? ListNodeAt(strategy.operations, operation) : nullptr;
    List<int> arrived;
    engine_.StrategyReport(&strategy, chosen ? &chosen->value : nullptr, arrived);
    engine_.RenumberPreOrders(position, operation);
    if (!byPerson)
        engine_.SetPreOrders(engine_.side);
    view_.StrategyChosen(position, operation, arrived, byPerson);
    ListFreeAll(arrived);
}

// A strategy without operations has nothing to choose from: it is dropped with a warning, where a draw
// or a dialog would name an operation that is not there.
void PhaseDriver::CheckStrategies() {
    TRACE_OP(1, "PhaseDriver::CheckStrategies");
    const bool byAI = engine_.IsAIControlled(engine_.side);
    if (!byAI && !view_.PersonDecides())
        return;
    bool first = true;
    // Each pass ends in Apply, on which the loop relies for CurrentStrategy to move on to the next
    // one.
    while (Strategy* strategy = engine_.CurrentStrategy()) {
        const int position = PositionOf(*strategy);
        const int count = ListCount(strategy->operations);
        if (count == 0) {
            LOG_AT(LOG_ENGINE, false, WARNING, 0, "PhaseDriver::CheckStrategies",
                   "Strategy [%s] of side [%s] has no operations; skipped", strategy->name.c_str(),
                   SideName(engine_.side));
            Apply(*strategy, position, 0, !byAI);
            continue;
        }
        if (!byAI) {
            if (first)
                view_.DecisionTime();
            first = false;
            const int chosen = view_.OperationOf(*strategy);
            // An answer outside the list counts as none: with three operations, 4 is applied as 0.
            Apply(*strategy, position, chosen >= 1 && chosen <= count ? chosen : 0, true);
            continue;
        }
        // With four operations a draw of 0.6 gives 2.4, cut to 2, so operation 3. The draw comes
        // before the log test, so the log level does not alter the sequence of random numbers.
        const int operation = static_cast<int>(RandomNumber() * count) + 1;
        if (qx::_loglevel >= 1) {
            const ListNode<Operation>* chosen = ListNodeAt(strategy->operations, operation);
            LOG_AT(LOG_AI, false, INFO, 0, "PhaseDriver::CheckStrategies",
                   "%s: Turn [%d] Side [%s] Strategy Chosen [%s]", "PhaseDriver::CheckStrategies",
                   engine_.turn, SideName(engine_.side), chosen ? chosen->value.name.c_str() : "");
        }
        Apply(*strategy, position, operation, false);
    }
}

bool PhaseDriver::NewPhase(bool runAI) {
    TRACE_OP(1, "PhaseDriver::NewPhase");
    const bool goesOn = view_.PhaseBegins();
    // Where the phase is not worked out here, it starts with an empty report, and PhaseChanged,
    // PlannedFire and PhaseReady are not called.
    if (!view_.RunsPhase())
        return StartOfPhase(CharString(), runAI && goesOn);
    PhaseChange change;
    // Must be read before the engine's NewPhase, as the view is to have the flag from before the
    // change.
    change.stormBefore = engine_.StormInForce();
    change.report = engine_.NewPhase(change.hexes, change.arrived, change.released, change.supplied,
                                     change.withdrawn, change.restored, change.recovered);
    view_.PhaseChanged(change);
    view_.PlannedFire();
    view_.PhaseReady();
    return StartOfPhase(change.report, runAI && goesOn);
}

// Compares addresses, not contents: a copy of a strategy would give 0, the answer for one that is
// not in the list.
int PhaseDriver::PositionOf(const Strategy& strategy) const {
    TRACE_OP(1, "PhaseDriver::PositionOf");
    int position = 1;
    for (const ListNode<Strategy>* node = engine_.strategies.head; node; node = node->next, ++position) {
        if (&node->value == &strategy)
            return position;
    }
    return 0;
}

bool PhaseDriver::StartOfPhase(const CharString& report, bool runAI) {
    TRACE_OP(1, "PhaseDriver::StartOfPhase");
    if (!view_.PhaseStarts(report))
        return false;
    CheckStrategies();
    if (runAI)
        view_.AIStarts();
    return true;
}
