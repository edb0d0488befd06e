#pragma once
// "Scheduled Dialog": the scenario's scheduled reinforcements (the default list; an operation's are shown
// by the strategy dialogs). A selection brings a group's arrival hex into view, a double click lists its
// units; Modify edits a record in place through the reinforcement dialog, Delete puts its units back on
// the map at its arrival hex and makes its settings the defaults of the next Add Reinforcement.
#include "ReinforceDialog.h"

#include <functional>

class Control;
class Scheduled;

namespace edit {

class ScheduleDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 101;
    static constexpr int DeleteId = 102;
    static constexpr int ModifyId = 103;

    using HexCallback = std::function<void(int x, int y)>;
    using DeleteCallback = std::function<void(const ScheduleDialog& dialog)>;

    ScheduleDialog(::Control& engine, QWidget* parent);
    ~ScheduleDialog() override;

    void SetSelectCallback(HexCallback callback) { select_ = std::move(callback); }
    void SetDeleteCallback(DeleteCallback callback) { delete_ = std::move(callback); }
    void SetIconStyle(bool icons) { iconStyle_ = icons; }

    // The line of a record at the index, or appended for -1.
    void InsertLine(const Scheduled& record, int index);
    void OnDelete();
    void OnDoubleClick();
    void OnModify();

    bool Changed() const { return changed_; }
    // The settings of the record deleted last; the scenario's date, 0, 0, 100 and no flags before.
    const ReinforceDialog::Values& Defaults() const { return defaults_; }
    QListWidget* List() const { return Rows(ListId); }

protected:
    bool OnInitDialog() override;

private:
    Scheduled* Selected() const;

    ::Control& engine_;
    HexCallback select_;
    DeleteCallback delete_;
    ReinforceDialog::Values defaults_;
    bool changed_ = false;
    bool iconStyle_ = true;
};

} // namespace edit
