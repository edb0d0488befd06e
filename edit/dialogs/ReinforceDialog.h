#pragma once
// "Reinforce Dialog": the date, probability, protection, arrival hex, scatter, entry flags and
// conditional location of a scheduled reinforcement, and the list it goes to. Three templates differ in
// their flag boxes; Paratroop, Glider, Amphibious and Helicopter exclude one another. A flag the
// template has no box for keeps its value (the Old template of the First World War keeps a group's
// Paratroop, Glider and Helicopter bits), unless a box of another entry mode is ticked.
#include "Counter.h"
#include "ScheduleForms.h"

#include <cstdint>
#include <vector>

class Units;

namespace edit {

class ReinforceDialog : public FormDialog {
    Q_OBJECT
public:
    enum class Form { Standard, Alt, Old };
    struct Values {
        Date date;
        int probability = 100;
        int protection = 0;
        int scatter = 0;
        uint32_t flags = 0;
        HexPair arrival;
        HexPair conditional;
    };

    static constexpr int YearId = 101;
    static constexpr int MonthId = 102;
    static constexpr int DayId = 103;
    static constexpr int HourId = 104;
    static constexpr int ProbabilityId = 105;
    static constexpr int ProtectionId = 106;
    static constexpr int LocationId = 107;
    static constexpr int ScatterId = 108;
    static constexpr int ParatroopId = 109;
    static constexpr int GliderId = 110;
    static constexpr int AmphibiousId = 111;
    static constexpr int HelicopterId = 112;
    static constexpr int DailyId = 113;
    static constexpr int InfiltrationId = 114;
    static constexpr int ConditionalId = 118;
    static constexpr int AddToId = 1062;

    // Old for a title of the First World War, Alt for a modern one, else Standard.
    static Form FormOfTitle();
    static const char* TemplateName(Form form);
    // The check box of a flag bit, in the form's template; 0 when it has none.
    static int FlagBoxId(Form form, uint32_t bit);

    ReinforceDialog(Form form, const Values& values, const std::string& addTo, const Units& engine,
                    QWidget* parent);
    ~ReinforceDialog() override;

    Form TemplateForm() const { return form_; }
    // What the controls held when the dialog closed.
    const Values& Result() const { return result_; }
    // The hexes of the conditional-location list after its first entry, in list order.
    const std::vector<HexPair>& ConditionalHexes() const { return hexes_; }

protected:
    // The record as the Scheduled list would store it.
    CharString CheckResult(int& control) override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void Build();
    void FillConditional();
    void OnEntryMode(int id);
    void ReadResult();

    Form form_;
    Values shown_;
    Values result_;
    std::string addTo_;
    const Units& engine_;
    std::vector<HexPair> hexes_;
};

} // namespace edit
