#pragma once
// The Info menu: the strength of both sides, the objectives, the supply sources, the units removed
// from the map, victory, the weather report and the command report. Every command only shows the
// battle's state, so each stays open under remote control; none runs inside a nested event pump.
#include "ReinfMenu.h"

#include <iosfwd>
#include <memory>
#include <string>

class ObjectiveDialog;
class SourceDialog;

class StatusMenu : public ReinfMenu {
    Q_OBJECT
public:
    explicit StatusMenu(WindowServices services);
    ~StatusMenu() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;

    void OnObjectiveChosen();
    void OnObjectives();
    void OnRemovedUnits();
    void OnSourceChosen();
    void OnStrength();
    void OnSupplySources();
    void OnWeather();
    // The weather report: the ground condition, the visibility and tomorrow's forecast.
    static std::string WeatherReport(const ::Control& engine);
    // The weather table's entry for the day after the current date, or "None".
    static void WriteForecast(std::ostream& out, const ::Control& engine);

    ObjectiveDialog* Objectives() const { return objectives_.get(); }
    SourceDialog* Sources() const { return sources_.get(); }

private:
    void AddInfoCommands();

    std::unique_ptr<ObjectiveDialog> objectives_;
    std::unique_ptr<SourceDialog> sources_;
};
