#pragma once
// The rule parameters of the loaded battle as one read-only report in a non-modal window. The game's
// Help command fills and shows it; it refreshes itself for a new battle while shown and hides when a
// battle ends or a replay starts.
#include "GameEvents.h"
#include "xmfc/SmartDialog.h"

#include <string>

class QPlainTextEdit;
class Units;

class ParameterDialog : public CSmartDialogNonModal {
public:
    static constexpr int EditId = 101;

    explicit ParameterDialog(QWidget* parent);
    ~ParameterDialog() override;

    QPlainTextEdit* Edit() const { return edit; }
    // Builds the report of the engine's parameters, shows it read-only and shows the window.
    void FillReport(const Units& engine);
    // The report as built, with its CR LF line ends and tabs.
    const std::string& Report() const { return report; }

private:
    void HideIfShown();
    void OnNewScenario(const Units* engine);

    GameEvents::TokenPtr newScenarioToken;
    GameEvents::TokenPtr newReplayToken;
    GameEvents::TokenPtr endScenarioToken;
    QPlainTextEdit* edit;
    std::string report;
};
