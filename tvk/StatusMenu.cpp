/*
 * Runs the Info menu's commands and writes the weather report. The constructor registers a
 * handler, prompt and Alt key for each command. The objective and source dialogs are kept between
 * MakeDialogs and DeleteDialogs and call back into the menu to move the map to the chosen hex,
 * while the strength dialog is built anew at each use. The weather report is plain text put
 * together from the engine's state.
 */
#include "StatusMenu.h"

#include "Auxiliary.h"
#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ObjectiveDialog.h"
#include "SourceDialog.h"
#include "StrengthDialog.h"

#include <QKeySequence>
#include <sstream>

namespace {
// One row per command: the id joins it to its handler in AddInfoCommands, the prompt holds a long
// and a short text parted by a line break, and the key is combined with Alt.
struct InfoCommand {
    int id;
    const char* prompt;
    Qt::Key key;
};

// 705 and 706 are the base layer's victory and command report.
const InfoCommand InfoCommands[] = {
    {701, "Display current strengths (Alt+G)\nStrengths (Alt+G)", Qt::Key_G},
    {702, "List Objectives (Alt+O)\nObjectives (Alt+O)", Qt::Key_O},
    {703, "List Supply Sources (Alt+P)\nSupply Sources (Alt+P)", Qt::Key_P},
    {704, "Display list of units that have been removed from map (Alt+R)\nRemoved Units (Alt+R)", Qt::Key_R},
    {705, "Display victory conditions (Alt+Y)\nVictory Conditions (Alt+Y)", Qt::Key_Y},
    {706, "Display command report (Alt+K)\nCommand Report (Alt+K)", Qt::Key_K},
    {707, "Display weather report (Alt+W)\nWeather (Alt+W)", Qt::Key_W},
};
} // namespace

StatusMenu::StatusMenu(WindowServices services) : ReinfMenu(std::move(services)) {
    TRACE_OP(1, "StatusMenu::StatusMenu");
    AddInfoCommands();
}

StatusMenu::~StatusMenu() = default;

// Handlers are listed by hand, while prompts and keys come from the table, so a new command needs
// an entry in both and must lie inside the id range marked below.
void StatusMenu::AddInfoCommands() {
    TRACE_OP(1, "StatusMenu::AddInfoCommands");
    qx::CommandRouter& router = Commands();
    router.Add(701, [this]() { OnStrength(); });
    router.Add(702, [this]() { OnObjectives(); });
    router.Add(703, [this]() { OnSupplySources(); });
    router.Add(704, [this]() { OnRemovedUnits(); });
    router.Add(705, [this]() { OnVictory(); });
    router.Add(706, [this]() { OnCommandReport(); });
    router.Add(707, [this]() { OnWeather(); });
    for (const InfoCommand& command : InfoCommands) {
        router.SetPrompt(command.id, command.prompt);
        router.AddAccelerator(command.id, QKeySequence(Qt::ALT | command.key));
    }
    router.MarkGameChanging(701, 707);
    // A report only shows the battle: asked for during an action, it comes once the action is over.
    router.MarkKeptWhileBusy(701, 707);
}

// The menu's own dialogs go first, then the base's: the reverse of MakeDialogs.
void StatusMenu::DeleteDialogs() {
    TRACE_OP(1, "StatusMenu::DeleteDialogs");
    objectives_.reset();
    sources_.reset();
    ReinfMenu::DeleteDialogs();
}

void StatusMenu::MakeDialogs() {
    TRACE_OP(1, "StatusMenu::MakeDialogs");
    ReinfMenu::MakeDialogs();
    objectives_ = std::make_unique<ObjectiveDialog>(this, Engine());
    // The callback holds a plain pointer to this menu, which owns the dialog.
    objectives_->SetCallback(
        std::make_unique<ClassCallbackk<StatusMenu>>(this, &StatusMenu::OnObjectiveChosen));
    sources_ = std::make_unique<SourceDialog>(this, Engine());
    sources_->SetCallback(std::make_unique<ClassCallbackk<StatusMenu>>(this, &StatusMenu::OnSourceChosen));
}

void StatusMenu::OnObjectiveChosen() {
    TRACE_OP(1, "StatusMenu::OnObjectiveChosen");
    MoveToHex(objectives_->ChosenX(), objectives_->ChosenY(), false);
}

// Before MakeDialogs and after DeleteDialogs the pointer is null and the command does nothing.
void StatusMenu::OnObjectives() {
    TRACE_OP(1, "StatusMenu::OnObjectives");
    if (objectives_)
        objectives_->DoModal();
}

void StatusMenu::OnRemovedUnits() {
    TRACE_OP(1, "StatusMenu::OnRemovedUnits");
    ShowCounterList(Engine().exited);
}

void StatusMenu::OnSourceChosen() {
    TRACE_OP(1, "StatusMenu::OnSourceChosen");
    MoveToHex(sources_->ChosenX(), sources_->ChosenY(), false);
}

void StatusMenu::OnStrength() {
    TRACE_OP(1, "StatusMenu::OnStrength");
    StrengthDialog dialog(this, Engine());
    dialog.DoModal();
}

void StatusMenu::OnSupplySources() {
    TRACE_OP(1, "StatusMenu::OnSupplySources");
    if (sources_)
        sources_->DoModal();
}

void StatusMenu::OnWeather() {
    TRACE_OP(1, "StatusMenu::OnWeather");
    MessageBoxX(WeatherReport(Engine()).c_str(), "Weather Report", MB_OK);
}

std::string StatusMenu::WeatherReport(const ::Control& engine) {
    TRACE_OP(1, "StatusMenu::WeatherReport");
    std::ostringstream out;
    out << "Current Weather: " << ConditionName(engine.condition) << '\n';
    out << "Visibility: " << engine.MaxVisibility() << " km" << '\n';
    out << "Tomorrow's Forecast: ";
    WriteForecast(out, engine);
    out << '\n';
    return out.str();
}

void StatusMenu::WriteForecast(std::ostream& out, const ::Control& engine) {
    TRACE_OP(1, "StatusMenu::WriteForecast");
    // Copies only the date part of the engine, so adding 24 hours leaves the battle's own clock
    // untouched.
    Date tomorrow = engine;
    tomorrow.AddHours(24);
    int chances[Units::WeatherConditions] = {};
    int lowest = 0;
    int highest = 0;
    int storm = 0;
    // Without programmed weather the table is not asked at all; a result below 1 counts as no
    // entry. Either way the forecast reads "None".
    if (!(engine.optionFlags & OptionProgrammedWeather) ||
        engine.GetWeather(tomorrow, chances, lowest, highest, storm) < 1) {
        out << "None";
        return;
    }
    out << '\n';
    // Conditions with no chance are left out: chances of 60, 0 and 40 give two lines.
    for (int condition = 0; condition < Units::WeatherConditions; ++condition)
        if (chances[condition] != 0)
            out << "    " << chances[condition] << "% chance of " << ConditionName(condition) << '\n';
    // No line break is written at the end, as WeatherReport adds it. Lowest 2, highest 10 and
    // storm 20 give the range followed by ", 20% chance of a storm"; a storm of 0 adds nothing.
    out << "    Visibility from " << lowest << " to " << highest << ' ' << " km";
    if (storm != 0)
        out << ", " << storm << "% chance of a storm";
}
