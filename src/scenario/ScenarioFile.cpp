/*
 * Reads and writes a scenario together with the free text that follows it, and prints a readable
 * summary of a scenario. Reading first empties the author and description, lets the engine take
 * its own data from the stream, then keeps the next line as the author and the rest as the
 * description. Writing goes in the same order, so position alone tells the author from the
 * description. The summary is put together from static section writers that only read the engine,
 * with the description as its one part taken from the kept text.
 */
#include "ScenarioFile.h"

#include "CompoundItem.h"
#include "CountingStreamBuffer.h"
#include "LeftOut.h"
#include "Logging.h"
#include "Scenario.h"
#include "UnitItem.h"

#include <istream>
#include <ostream>
#include <string>

namespace {

// End means that no characters were left, which is how a good read finishes; Refused means that a
// line was consumed but not stored.
enum class KeptLine { Read, End, Refused };

// Lines of any length, each without its newline; a last line without one counts too. A CR before the
// newline stays in the line, so that a file written with CR LF is written back byte for byte. A NUL
// cannot be kept in a line: the line is marked as the read's failure.
KeptLine ReadKeptLine(std::istream& in, CharString& line) {
    std::string text;
    // Peeking leaves the newline in the stream, so the stream still stands on this line when
    // StreamLine is asked for the messages below.
    for (int c = in.peek(); c != std::char_traits<char>::eof() && c != '\n'; c = in.peek())
        text.push_back(static_cast<char>(in.get()));
    const bool ended = in.peek() == '\n';
    // An empty line in mid-file has its newline and is kept; only empty text at the end of input
    // is End. "A\n\n" gives "A", then an empty line, then End.
    if (!ended && text.empty())
        return KeptLine::End;
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "ScenarioFile::ReadData",
               "Line %d holds a NUL character at column %d, which a description line cannot keep",
               StreamLine(in), static_cast<int>(nul) + 1);
        SetDataErrorReason(("line " + std::to_string(StreamLine(in)) + ", column " + std::to_string(nul + 1) +
                            " holds a NUL character")
                               .c_str());
        qx::_data_error = true;
    }
    // The newline is consumed for a refused line too, after the messages are composed.
    if (ended)
        in.get();
    if (nul != std::string::npos)
        return KeptLine::Refused;
    // The conversion from a C string would stop at the first NUL, hence the check above.
    line = text.c_str();
    return KeptLine::Read;
}

void WriteKeptLine(std::ostream& out, const CharString& line) {
    out << line << '\n';
}

// The start date of the scenario is the date of its first turn.
const char* EarlyMark(const Date& date, const Units& engine) {
    // Strictly earlier: an entry dated on the start date itself gets no mark.
    return date < static_cast<const Date&>(engine) ? "* " : "";
}

// Numbers count from 1; 0 would name the last node.
template <class T> const T* Numbered(const List<T>& list, int number) {
    if (number < 1)
        return nullptr;
    const ListNode<T>* node = ListNodeAt(list, number);
    return node ? &node->value : nullptr;
}

} // namespace

ScenarioFile::ScenarioFile() {
    TRACE_OP(2, "ScenarioFile::ScenarioFile");
}

ScenarioFile::~ScenarioFile() {
    TRACE_OP(2, "ScenarioFile::~ScenarioFile");
    ListFreeAll(scenarioDescription);
}

void ScenarioFile::Clear() {
    TRACE_OP(1, "ScenarioFile::Clear");
    scenarioAuthor = "";
    ListFreeAll(scenarioDescription);
}

bool ScenarioFile::ReadData(Scenario& engine, std::istream& in) {
    TRACE_OP(1, "ScenarioFile::ReadData");
    // Cleared before the engine reads, so that a failure there cannot leave the previous file's
    // text beside the new data.
    Clear();
    if (!engine.Read(in))
        return false;
    // Passes over what is left of the scenario's last line; otherwise that remainder would be
    // taken as the author.
    qx::LeaveOutRestOfLine(in, "the closing 0");
    CharString line;
    KeptLine read = ReadKeptLine(in, scenarioAuthor);
    // The author's result also decides whether the loop runs: input that ends right after the
    // scenario gives no author, no description and a successful read. "A\nB\nC" gives author A and
    // description B, C.
    while (read == KeptLine::Read) {
        read = ReadKeptLine(in, line);
        if (read == KeptLine::Read)
            ListAppend(scenarioDescription, line);
    }
    if (read == KeptLine::End)
        return true;
    // Lines accepted before the refused one are dropped as well; what the engine has read stays in
    // it.
    Clear();
    return false;
}

void ScenarioFile::SummaryAIOrders(const Units& engine, std::ostream& out) {
    TRACE_OP(1, "ScenarioFile::SummaryAIOrders");
    out << "\nAI Orders:\n";
    for (const ListNode<PreOrder>* node = engine.preOrders.head; node; node = node->next) {
        const PreOrder& order = node->value;
        if (order.formation) {
            out << order.formation->name;
            if (order.formation->parent)
                out << ", " << order.formation->parent->name;
        }
        out << " => ";
        // One coordinate of -1 is enough for HOLD, and the start turn is then not printed.
        if (order.x == -1 || order.y == -1)
            out << "HOLD";
        else
            out << '(' << order.x << ", " << order.y << ") Turn = " << order.startTurn;
        if (order.direct)
            out << " (Direct)";
        // The operation number counts within its own strategy, so the strategy is looked up first.
        // If either is not found, as with strategy 2 and operation 0, the whole parenthesis is
        // left out.
        const Strategy* strategy = Numbered(engine.strategies, order.strategy);
        const Operation* operation = strategy ? Numbered(strategy->operations, order.operation) : nullptr;
        if (operation)
            out << " (" << strategy->name << ", " << operation->name << ')';
        out << '\n';
    }
}

void ScenarioFile::SummaryObjectives(const Units& engine, std::ostream& out) {
    TRACE_OP(1, "ScenarioFile::SummaryObjectives");
    long long total = 0;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            const Objective& objective = engine.objectives(x, y);
            // Points count only where the objective's nation belongs to a side; 50 points held by
            // a nation without one add nothing.
            if (objective.type != ObjectiveNone && SideOfNation(objective.nation) != -1)
                total += objective.points;
        }
    }
    out << "Total Objective Points:\n" << total << "\n\n";
}

void ScenarioFile::SummaryReinforcements(const Units& engine, std::ostream& out) {
    TRACE_OP(1, "ScenarioFile::SummaryReinforcements");
    out << "\nReinforcements:\n";
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next) {
        out << EarlyMark(node->value.date, engine) << node->value.date.Text() << '\n';
        // A counter without a unit still gets its line, indented and blank.
        for (const ListNode<Counter>* counter = node->value.counters.head; counter; counter = counter->next)
            out << "    " << (counter->value.unit ? counter->value.unit->name.c_str() : "") << '\n';
    }
    out << '\n';
}

void ScenarioFile::SummaryReleases(const Units& engine, std::ostream& out) {
    TRACE_OP(1, "ScenarioFile::SummaryReleases");
    out << "\nReleases:\n";
    for (const ListNode<Release>* node = engine.releases.head; node; node = node->next) {
        const Release& release = node->value;
        // A triggered release of probability 50 that also fixes prints "(50%T) FIXES" after its
        // date.
        out << EarlyMark(release.date, engine) << release.date.Text() << " (" << release.probability << '%'
            << ((release.flags & ReleaseTriggered) ? "T" : "") << ')'
            << ((release.flags & ReleaseFixes) ? " FIXES" : "");
        const Item* formation = release.formation;
        // A release without a formation is still listed, with side -1 and an empty name.
        out << ' ' << SideName(formation ? SideOfNation(formation->nation) : -1) << ' '
            << (formation ? formation->name.c_str() : "") << '\n';
    }
}

void ScenarioFile::SummaryStrengthPoints(const Units& engine, std::ostream& out) {
    TRACE_OP(1, "ScenarioFile::SummaryStrengthPoints");
    Units::StrengthTallies tallies;
    int totals[2] = {0, 0};
    // The call fills the tallies as well, but the summary prints only the two totals.
    engine.StrengthTotals(tallies, totals);
    out << "Strength Victory Points:\n" << totals[0] << ' ' << totals[1] << '\n';
}

bool ScenarioFile::WriteData(const Units& engine, std::ostream& out) const {
    TRACE_OP(1, "ScenarioFile::WriteData");
    const bool written = engine.Write(out);
    // The trailing lines are written even when the engine reports failure; the stream is checked
    // after them, so an error in either part makes the result false.
    WriteTrailingLines(out);
    return written && out.good();
}

void ScenarioFile::WriteDescriptionLines(std::ostream& out) const {
    TRACE_OP(1, "ScenarioFile::WriteDescriptionLines");
    for (const ListNode<CharString>* node = scenarioDescription.head; node; node = node->next)
        out << node->value << '\n';
    // The blank line closes the section even when the description is empty.
    out << '\n';
}

void ScenarioFile::WriteSummary(const Scenario& engine, std::ostream& out) const {
    TRACE_OP(1, "ScenarioFile::WriteSummary");
    out << engine.title << "\n\n";
    WriteDescriptionLines(out);
    out << "Victory Levels:\n"
        << engine.victoryLevels[0] << ' ' << engine.victoryLevels[1] << ' ' << engine.victoryLevels[2] << ' '
        << engine.victoryLevels[3] << "\n\n";
    SummaryObjectives(engine, out);
    SummaryStrengthPoints(engine, out);
    // Limit 0 lists every unit found, without the "and others..." cut. A report with nothing to
    // tell is empty and leaves just a blank line.
    out << engine.CheckFixedNotReleased(0) << '\n';
    out << engine.CheckNoHQ(0) << '\n';
    SummaryReleases(engine, out);
    SummaryAIOrders(engine, out);
    SummaryReinforcements(engine, out);
}

void ScenarioFile::WriteTrailingLines(std::ostream& out) const {
    TRACE_OP(1, "ScenarioFile::WriteTrailingLines");
    // Without this line for an empty author, the first description line would read back as the
    // author.
    WriteKeptLine(out, scenarioAuthor);
    for (const ListNode<CharString>* node = scenarioDescription.head; node; node = node->next)
        WriteKeptLine(out, node->value);
}
