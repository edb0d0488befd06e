#pragma once
// "Supply Variation Dialog": the scenario's supply variations in order of their text; Add appends one
// made in "Add Supply Variation Dialog", Delete removes the selected one, both at once.
#include "ScheduleForms.h"
#include "SupplyVariation.h"

class Control;

namespace edit {

class AddVarDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr std::array<int, 4> DateIds = {1023, 1024, 1025, 0};
    static constexpr int SideId = 1020;
    static constexpr int ChangeId = 1022;
    static constexpr int ProbabilityId = 1021;
    static constexpr int RailId = 1026;
    static constexpr int OneTimeId = 1019;
    static constexpr int GlobalId = 1027;

    explicit AddVarDialog(QWidget* parent);
    ~AddVarDialog() override;
    // What the controls held when the dialog closed; hour 0.
    const SupplyVariation& Result() const { return result_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    SupplyVariation result_;
};

class SupplyVarDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 101;
    static constexpr int AddId = 102;
    static constexpr int DeleteId = 103;

    SupplyVarDialog(::Control& engine, QWidget* parent);
    ~SupplyVarDialog() override;

    bool Changed() const { return changed_; }
    QListWidget* List() const { return Rows(ListId); }
    void OnAdd();
    void OnDelete();

protected:
    bool OnInitDialog() override;

private:
    ::Control& engine_;
    bool changed_ = false;
};

} // namespace edit
