#include "ModemMenu.h"

#include "Control.h"
#include "Logging.h"

ModemMenu::ModemMenu(WindowServices services) : OptionsMenu(std::move(services)) {
    endToken_ = GameEvents::Instance().Subscribe(GameEvents::EndScenario,
                                                 [this](const Scenario*) { completed_ = true; });
}

ModemMenu::~ModemMenu() = default;

bool ModemMenu::AdvanceNext(bool local) {
    return OptionsMenu::AdvanceNext(local);
}

bool ModemMenu::CanCommandUnit(const Item*) const {
    return true;
}

bool ModemMenu::CanCommandUnits(const int*, int, int, int) const {
    return true;
}

void ModemMenu::GetStatusText(CharString& out) {
    TRACE_OP(1, "ModemMenu::GetStatusText");
    OptionsMenu::GetStatusText(out);
    if (completed_)
        out += " (Completed)";
}

bool ModemMenu::IsLocalControl() {
    return !tripFireInProgress && (localSide_ < 0 || Engine().side == localSide_);
}

void ModemMenu::ModemAirMission(int x, int y, int airPosition, int counter) {
    Sender().AirMission(x, y, airPosition, counter);
}

void ModemMenu::ModemAttachments(int side) {
    Sender().Attachments(side);
}

void ModemMenu::ModemAssault(int x, int y, bool charge) {
    Sender().Assault(x, y, charge);
}

void ModemMenu::ModemBomb(int x, int y) {
    Sender().Bomb(x, y);
}

void ModemMenu::ModemDeleteOrder(const Item* organisation) {
    Sender().DeleteOrder(organisation);
}

void ModemMenu::ModemFire(int position, int firerX, int firerY, int kind, int targetX, int targetY,
                          int flag) {
    Sender().Fire(position, firerX, firerY, kind, targetX, targetY, flag);
}

void ModemMenu::ModemFireResult(int firerX, int firerY, int targetX, int targetY) {
    Sender().FireResult(firerX, firerY, targetX, targetY);
}

void ModemMenu::ModemHexArea(int x, int y) {
    Sender().HexArea(x, y);
}

void ModemMenu::ModemHexCommand(int x, int y) {
    Sender().HexCommand(x, y);
}

void ModemMenu::ModemHexList(const std::vector<HexXY>& hexes) {
    Sender().HexList(hexes);
}

void ModemMenu::ModemHexList(const HexPositions& hexes) {
    std::vector<HexXY> sent;
    for (const ListNode<HexPair>* node = hexes.head; node; node = node->next)
        sent.push_back(HexXY{node->value.x, node->value.y});
    if (!sent.empty())
        Sender().HexList(sent);
}

void ModemMenu::ModemHexRecord(int x, int y) {
    Sender().HexRecord(x, y);
}

void ModemMenu::ModemHexReport(const CharString& text, int x, int y) {
    Sender().HexReport(text, x, y);
}

void ModemMenu::ModemHexReportAll(const CharString& text, int x, int y) {
    Sender().HexReportAll(text, x, y);
}

void ModemMenu::ModemHexState(int x, int y) {
    Sender().HexState(x, y);
}

void ModemMenu::ModemHexStateMarked(int x, int y) {
    Sender().HexStateMarked(x, y);
}

void ModemMenu::ModemMine(int x, int y) {
    Sender().Mine(x, y);
}

void ModemMenu::ModemMove(int fromX, int fromY, int toX, int toY) {
    Sender().Move(fromX, fromY, toX, toY);
}

void ModemMenu::ModemOrder(const Item* organisation, int x, int y, int flag) {
    Sender().Order(organisation, x, y, flag);
}

void ModemMenu::ModemRailDamage(int x, int y) {
    Sender().RailDamage(x, y);
}

void ModemMenu::ModemReinforce(int position) {
    Sender().Reinforce(position);
}

void ModemMenu::ModemStep(int x, int y, const int* positions, int count) {
    const Counter* top = Engine().TopMobilityUnit(x, y, positions, count);
    for (int i = 0; top && i < count; ++i)
        if (Engine().CounterAt(x, y, positions[i]) == top) {
            Sender().Step(x, y, positions[i]);
            return;
        }
}

void ModemMenu::SetModified(bool on) {
    TRACE_OP(1, "ModemMenu::SetModified");
    XCWindow::SetModified(on);
    GameEvents::Instance().Post(GameEvents::Nudge, &Engine());
}

void ModemMenu::SignalKey() {}

bool ModemMenu::Startup() {
    TRACE_OP(1, "ModemMenu::Startup");
    completed_ = false;
    return OptionsMenu::Startup();
}
