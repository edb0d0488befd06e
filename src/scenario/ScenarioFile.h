#pragma once
// The scenario file as the editor keeps it: the engine's scenario, then an author line and the lines of
// the description, which the game reads past; and the scenario summary the editor writes from it.
#include "CharString.h"
#include "List.h"

#include <iosfwd>

class Scenario;
class Units;

class ScenarioFile {
public:
    ScenarioFile();
    ~ScenarioFile();
    ScenarioFile(const ScenarioFile&) = delete;
    ScenarioFile& operator=(const ScenarioFile&) = delete;

    // No author, no description.
    void Clear();
    // Scenario::Read, then the author and the description after the terminating line, each line as its
    // bytes stand; a line holding a NUL, which no line could keep, fails the read. After a failed read
    // both stay empty, as nothing after the failure belongs to them.
    bool ReadData(Scenario& engine, std::istream& in);
    // Units::Write, then the kept lines: at least the author line, even an empty one; each reads back
    // as it was.
    bool WriteData(const Units& engine, std::ostream& out) const;
    void WriteTrailingLines(std::ostream& out) const;

    // The summary: title, description, victory levels, objectives, strengths, the unit reports,
    // releases, A/I orders and reinforcements.
    void WriteSummary(const Scenario& engine, std::ostream& out) const;
    void WriteDescriptionLines(std::ostream& out) const;
    static void SummaryAIOrders(const Units& engine, std::ostream& out);
    static void SummaryObjectives(const Units& engine, std::ostream& out);
    static void SummaryReinforcements(const Units& engine, std::ostream& out);
    static void SummaryReleases(const Units& engine, std::ostream& out);
    static void SummaryStrengthPoints(const Units& engine, std::ostream& out);

    CharString scenarioAuthor;
    List<CharString> scenarioDescription;
};
