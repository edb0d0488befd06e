#pragma once
// The scenario's air support: the air units it makes available (the engine's air list) with their
// strengths, and the dated changes of their availability. There is no Cancel: what the author did is
// written to the engine when each dialog closes; the dialogs report whether anything changed, so that
// an OK without a change leaves the scenario unmarked.
#include "AirAvail.h"
#include "Counter.h"
#include "Date.h"
#include "List.h"
#include "xmfc/SmartDialog.h"

#include <string>
#include <vector>

class Control;
class QCheckBox;
class QComboBox;
class QListWidget;
class UnitItem;

namespace edit {

// The date the Add dialog shows: the last one chosen in it, for the whole run of the program.
Date& LastAvailDate();

class AirSupportDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 101;
    static constexpr int DeleteId = 102;
    static constexpr int IncreaseId = 103;
    static constexpr int DecreaseId = 104;
    static constexpr int AvailabilityId = 105;

    AirSupportDialog(::Control& engine, QWidget* parent);
    ~AirSupportDialog() override;

    // "Nation: name (strength second RECON CARPET SINGLE USE NIGHT, formation, ..., top)".
    static std::string EntryText(const Counter& counter);

    void OnAvailability();
    void OnDecrease();
    void OnDelete();
    void OnIncrease();

    bool Changed() const { return changed_; }
    QListWidget* Lines() const { return list_; }

protected:
    bool OnInitDialog() override;
    // The remaining lines' counters replace the engine's air list, whichever way the dialog closed.
    void OnDestroy() override;

private:
    // The selected lines, in ascending order.
    std::vector<int> SelectedLines() const;
    void ShowLine(int line);

    ::Control& engine_;
    std::vector<Counter> counters_; // one per line
    QListWidget* list_ = nullptr;
    bool changed_ = false;
};

class AirAvailDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 1006;
    static constexpr int DeleteId = 1004;
    static constexpr int AddId = 1005;

    // units: those selected in the Air Support dialog, the units a new change names.
    AirAvailDialog(::Control& engine, const List<UnitItem*>& units, QWidget* parent);
    ~AirAvailDialog() override;

    // "Side date AVAIL|NOAVAIL unit, formation, ...".
    static std::string EntryText(const AirAvail& record);

    void OnAdd();
    void OnDelete();
    void OnListDoubleClick();

    bool Changed() const { return changed_; }
    QListWidget* Lines() const { return list_; }

protected:
    bool OnInitDialog() override;
    // The remaining lines' records replace the engine's availability list, whichever way it closed.
    void OnDestroy() override;

private:
    void AddEntryLine(const AirAvail& record);

    ::Control& engine_;
    List<UnitItem*> units_;
    std::vector<AirAvail> records_; // one per line
    QListWidget* list_ = nullptr;
    bool changed_ = false;
};

class AddAvailDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int AvailableId = 1008;
    static constexpr int YearId = 1009;
    static constexpr int MonthId = 1010;
    static constexpr int DayId = 1011;
    static constexpr int HourId = 1012;

    explicit AddAvailDialog(QWidget* parent);

    bool BecomesAvailable() const { return available_; }
    QComboBox* List(int id) const;
    QCheckBox* Available() const { return box_; }

protected:
    bool OnInitDialog() override;
    // The date goes to LastAvailDate whichever button closed the dialog.
    void OnDestroy() override;

private:
    int firstYear_;
    int lastYear_;
    bool available_ = false;
    QCheckBox* box_ = nullptr;
};

} // namespace edit
