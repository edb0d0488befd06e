#pragma once
// "Air Mission Dialog": the ready air units of the side to move, for a mission on the target hex. The
// result is the chosen unit's 1-based place in the engine's air-unit list, 0 for none.
#include "xmfc/SmartDialog.h"

#include <string>

class AirList;
class Control;
class Counter;

class AirMissionDialog : public CSmartDialog {
    Q_OBJECT
public:
    AirMissionDialog(QWidget* parent, ::Control& engine, int x, int y);
    ~AirMissionDialog() override;

    // The line of one air unit: name, strength, kind, values, marks and formations.
    static std::string EntryText(const Counter& air);
    AirList* List() const { return list_; }
    int Result() const { return result_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    // Refused while OK is disabled: the A/I runs the side to move.
    void OnOK() override;

private:
    void Fill();

    ::Control& engine_;
    AirList* list_ = nullptr;
    int result_ = 0;
};
