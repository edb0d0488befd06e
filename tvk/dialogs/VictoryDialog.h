#pragma once
// The state of victory: each side's losses and loss points, the objective points, the scenario's
// victory levels, the total and the outcome for the side that moves first.
#include "xmfc/SmartDialog.h"

#include <cstdint>
#include <string>

class Control;

class VictoryDialog : public CSmartDialog {
    Q_OBJECT
public:
    // Levels in the scenario's order: major defeat, minor defeat, minor victory, major victory.
    static std::string Outcome(int64_t total, const int levels[4], const char* firstSideName);
    // The other side's loss points less the first side's, plus the objective points.
    static int64_t TotalPoints(const ::Control& engine);

    VictoryDialog(const ::Control& engine, QWidget* parent);

    QString Shown(int id) const;

protected:
    bool OnInitDialog() override;

private:
    void Put(int id, const QString& text);

    const ::Control& engine_;
};
