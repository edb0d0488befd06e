// Air missions on the hot spot: the dialog of ready air units, then a reconnaissance or a strike flown
// at once, unless enemy aircraft or missile sites intercept it.
#include "AirList.h"
#include "AirMissionDialog.h"
#include "Auxiliary.h"
#include "Control.h"
#include "CounterList.h"
#include "Draw.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "Random.h"
#include "ReinfDialogParts.h"
#include "ReportText.h"
#include "UnitItem.h"
#include "UnitsMenu.h"

#include <QKeySequence>
#include <QListWidgetItem>
#include <cmath>
#include <vector>

namespace {

constexpr int AirMissionCommand = 318;
constexpr int TargetListId = 901;
constexpr int TargetWidth = 380;
constexpr int TargetHeight = 300;
constexpr uint32_t UnitHalvedInterception = 0x40;
constexpr const char* ReportCaption = "Air Mission Report";

CharString Alternatives(const CharString& report, bool own) {
    CharString out;
    FilterReportText(out, report.c_str(), own);
    return out;
}

} // namespace

void UnitsMenu::AddAirCommands() {
    TRACE_OP(1, "UnitsMenu::AddAirCommands");
    qx::CommandRouter& router = Commands();
    router.Add(AirMissionCommand, [this]() { OnAirMission(); });
    router.SetPrompt(AirMissionCommand,
                     "Call for air mission on current hex (Ctrl+A)\nCall Air Mission (Ctrl+A)");
    router.AddAccelerator(AirMissionCommand, QKeySequence(Qt::CTRL | Qt::Key_A));
    router.MarkGameChanging(AirMissionCommand, AirMissionCommand);
}

void UnitsMenu::AirIntercepted(int airPosition, bool byAir, int x, int y) {
    TRACE_OP(1, "UnitsMenu::AirIntercepted");
    Control& engine = Engine();
    Counter* air = engine.AirCounter(airPosition);
    if (!air)
        return;
    MarkAirUsed(*air);
    const int counter = air->unit->id;
    const char* text = nullptr;
    if (byAir) {
        ModemAirMission(-1, -1, airPosition, counter);
        text = "Air mission intercepted by enemy air units";
    } else {
        ModemAirMission(engine.width, engine.height, airPosition, counter);
        text = "Air mission intercepted by enemy SAM units";
    }
    InterceptSound(byAir);
    if (!testMode && !services_.start.testFlag)
        MessageBoxX(text, ReportCaption, MB_OK);
    ModemHexReport(text, x, y);
    SetModified(true);
}

void UnitsMenu::AirReconMission(int x, int y, int airPosition) {
    TRACE_OP(1, "UnitsMenu::AirReconMission");
    Control& engine = Engine();
    Counter* air = engine.AirCounter(airPosition);
    if (!air)
        return;
    bool byAir = false;
    if (engine.Intercepted(byAir, x, y, (air->unit->flags & UnitHalvedInterception) != 0)) {
        AirIntercepted(airPosition, byAir, x, y);
        return;
    }
    MarkAirUsed(*air);
    CheckAAFire(*air, x, y);
    ModemAirMission(x, y, airPosition, air->unit->id);
    // Marking the unit flown changed the battle, whether or not it came through.
    SetModified(true);
    if (air->strength <= 0)
        return;
    HexPositions seen;
    engine.AirRecon(airPosition, x, y, seen);
    SetCurrentHex(x, y);
    View()->RedrawHexList(seen);
    std::vector<HexXY> hexes;
    for (const ListNode<HexPair>* node = seen.head; node; node = node->next)
        hexes.push_back(HexXY{node->value.x, node->value.y});
    ListFreeAll(seen);
    if (!hexes.empty())
        ModemHexList(hexes);
}

// The strike may drift off the chosen hex (heavy bombers, and every strike of the First World War): the
// rest of the mission is flown at the hex it drifted to.
void UnitsMenu::AirStrikeMission(int x, int y, int airPosition) {
    TRACE_OP(1, "UnitsMenu::AirStrikeMission");
    Control& engine = Engine();
    Counter* air = engine.AirCounter(airPosition);
    if (!air)
        return;
    const CharString refusal = engine.StrikeCmd(airPosition, x, y);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    bool byAir = false;
    if (engine.Intercepted(byAir, x, y, (air->unit->flags & UnitHalvedInterception) != 0)) {
        AirIntercepted(airPosition, byAir, x, y);
        return;
    }
    const bool carpet = air->unit->type == TypeHBO;
    if (carpet)
        SetCurrentHex(x, y);
    const int target = ChooseStrikeTarget(*air, x, y);
    if (target == 0)
        return;
    MarkAirUsed(*air);
    CheckAAFire(*air, x, y);
    ModemAirMission(x, y, airPosition, air->unit->id);
    SetModified(true);
    if (air->strength <= 0)
        return;
    BombEffects(x, y, carpet);
    const bool known = engine.SpottedState(x, y) == 1 || engine.OccupyingSide(x, y) == engine.side;
    const bool wasRubble = engine.HexFlag(x, y, HexRubble);
    const CharString report = engine.AirStrike(airPosition, x, y, target);
    if (!wasRubble && engine.HexFlag(x, y, HexRubble))
        View()->RedrawAll();
    RedrawArea(x, y);
    SetCurrentHex(x, y);
    ModemHexArea(x, y);
    ModemHexReport(Alternatives(report, false), x, y);
    CharString shown =
        known ? Alternatives(report, true) : CharString("Air strike on empty or unspotted hex");
    if (OnMapResults() && !known)
        shown = "Air Strike";
    ReportMessage(shown.c_str(), ReportCaption, x, y);
}

int UnitsMenu::ChooseStrikeTarget(const Counter& air, int x, int y) {
    TRACE_OP(1, "UnitsMenu::ChooseStrikeTarget");
    Control& engine = Engine();
    if (engine.SpottedState(x, y) != 1)
        return static_cast<int>(std::floor(RandomNumber() * engine.StackCount(x, y))) + 1;
    if (engine.NeedsTargetChoice(air, x, y))
        return StrikeTargetDialog(x, y);
    return 1;
}

// A refusal ends the mission before anything is flown.
void UnitsMenu::FlyAirMission(int x, int y, int airPosition) {
    TRACE_OP(1, "UnitsMenu::FlyAirMission");
    const Counter* air = Engine().AirCounter(airPosition);
    if (!air)
        return;
    if (!CanCommandUnit(air->unit)) {
        ErrorMessage("Units are not under your command");
        return;
    }
    if (air->unit->type == TypeRA)
        AirReconMission(x, y, airPosition);
    else
        AirStrikeMission(x, y, airPosition);
}

void UnitsMenu::MarkAirUsed(Counter& air) {
    air.flags |= CounterNotReady | CounterMoveMark;
    if (air.unit->flags & UnitSingleUse)
        air.flags |= CounterFixed;
}

void UnitsMenu::OnAirMission() {
    TRACE_OP(1, "UnitsMenu::OnAirMission");
    Control& engine = Engine();
    ClearMessage();
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    if (!IsLocalControl()) {
        ErrorMessage("Cannot call air mission while under Remote Control");
        return;
    }
    if (engine.IsAIFogOfWar(engine.side)) {
        ErrorMessage("Cannot show air missions under FOW");
        return;
    }
    const CharString refusal = engine.AirMissionCmd();
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    AirMissionDialog dialog(this, engine, x, y);
    dialog.List()->SetIconStyle(View()->UnitIconsOn());
    if (dialog.DoModal() == IDOK && dialog.Result() != 0)
        FlyAirMission(x, y, dialog.Result());
}

int UnitsMenu::StrikeTargetDialog(int x, int y) {
    TRACE_OP(1, "UnitsMenu::StrikeTargetDialog");
    Control& engine = Engine();
    CSmartDialog dialog("TargetDialog", this, 0.5f, 0.5f, 3);
    dialog.setWindowTitle("Target Dialog");
    dialog.SetResizable(true);
    dialog.resize(TargetWidth, TargetHeight);
    auto* list = new CounterList(&engine, engine.stacks(x, y), &dialog);
    list->setGeometry(8, 8, TargetWidth - 16, TargetHeight - 52);
    list->setObjectName(QString::number(TargetListId));
    dialog.SetControl(TargetListId, list);
    list->SetIconStyle(View()->UnitIconsOn());
    const int buttonsY = TargetHeight - 36;
    reinf::AddButton(dialog, IDOK, "OK", QRect(8, buttonsY, 80, 26));
    reinf::AddButton(dialog, IDCANCEL, "Cancel", QRect(TargetWidth / 2 - 40, buttonsY, 80, 26));
    reinf::AddButton(dialog, reinf::HelpId, "Help", QRect(TargetWidth - 88, buttonsY, 80, 26));
    reinf::ConnectStandardButtons(dialog);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog,
                     [&dialog](QListWidgetItem*) { dialog.accept(); });
    int first = -1;
    for (const Counter& counter : list->Counters()) {
        const bool known = engine.HexUnitsKnown(x, y) && !engine.InCover(counter, x, y);
        const bool fogged = engine.IsAIFogOfWar(counter.Side());
        const std::string count =
            fogged ? MaskedStrength(counter.strength, known) : std::to_string(counter.strength);
        auto* line = new QListWidgetItem(QString::fromStdString(
            "[" + count + " " + counter.unit->EquipmentNoun(counter.strength, fogged && !known) + "] " +
            engine.KnownUnitText(counter, x, y, counter.Side() == engine.side).c_str()));
        const bool flying = Count::IsFlyingHelicopter(counter);
        if (flying)
            line->setFlags(line->flags() & ~Qt::ItemIsEnabled);
        else if (first < 0)
            first = list->count();
        list->addItem(line);
    }
    if (first >= 0)
        list->setCurrentRow(first);
    if (dialog.DoModal() != IDOK)
        return 0;
    const QListWidgetItem* chosen = list->currentItem();
    if (!chosen || !chosen->isSelected() || !(chosen->flags() & Qt::ItemIsEnabled))
        return 0;
    return list->row(chosen) + 1;
}
