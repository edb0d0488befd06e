#pragma once
// The dialogs of releases and withdrawals: an organisation of the order of battle chosen in a tree, a
// date and a probability ("Add Release Dialog", "Add Withdrawal Dialog"), a release's date, probability
// and flags changed ("Modify Release Dialog"), and the lists of both ("Release Dialog", "Withdrawal
// Dialog"), whose selection highlights the organisation on the map and brings it into view.
#include "Release.h"
#include "ScheduleForms.h"
#include "Withdraw.h"

#include <functional>

class Control;
class Item;
class OrgTree;
class QGridLayout;

namespace edit {

using OrganisationCallback = std::function<void(Item* organisation)>;

constexpr int TreeId = 101;
constexpr std::array<int, 4> ScheduleDateIds = {102, 103, 104, 105};
constexpr int ProbabilityId = 106;
constexpr int TriggeredId = 1001;
constexpr int FixesId = 1002;

// The organisation tree (units under their formations), the date and the probability; the release
// form adds the two flags and calls back on every change of the tree's selection.
class OrgDateDialog : public FormDialog {
    Q_OBJECT
public:
    OrgDateDialog(const char* templateName, const char* caption, const ::Control& engine, bool release,
                  QWidget* parent, float vertical, float horizontal);
    ~OrgDateDialog() override;

    void SetSelectCallback(OrganisationCallback callback) { select_ = std::move(callback); }
    OrgTree& Tree() const { return *tree_; }
    // What the controls held when the dialog closed; none as organisation without a selection.
    const Release& Result() const { return result_; }

protected:
    // The organisation, the date and the probability, as a release or a withdrawal would store them.
    CharString CheckResult(int& control) override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void ReadResult();

    const ::Control& engine_;
    bool release_;
    OrgTree* tree_;
    OrganisationCallback select_;
    Release result_;
};

class RelAddDialog : public OrgDateDialog {
    Q_OBJECT
public:
    RelAddDialog(const ::Control& engine, QWidget* parent);
};

class WithAddDialog : public OrgDateDialog {
    Q_OBJECT
public:
    WithAddDialog(const ::Control& engine, QWidget* parent);
    Withdraw Withdrawal() const;
};

// The date lists, the probability and, for a release, its two boxes, from the grid's row on.
void AddScheduleControls(FormDialog& dialog, QGridLayout& grid, int row, bool release);

// The release flags as the add and modify dialogs set them: triggered when ticked or for a probability
// of 0 or less; fixes when ticked.
uint32_t ReleaseFlags(bool triggered, bool fixes, int probability);

class RelModifyDialog : public FormDialog {
    Q_OBJECT
public:
    RelModifyDialog(const Release& release, QWidget* parent);
    ~RelModifyDialog() override;
    const Release& Result() const { return result_; }

protected:
    CharString CheckResult(int& control) override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void ReadResult();

    Release shown_;
    Release result_;
};

// The list of releases in the engine's order; Modify and Delete change the engine's list at once.
class ReleaseDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 101;
    static constexpr int DeleteId = 102;
    static constexpr int ModifyId = 103;

    ReleaseDialog(::Control& engine, QWidget* parent);
    ~ReleaseDialog() override;

    void SetSelectCallback(OrganisationCallback callback) { select_ = std::move(callback); }
    bool Changed() const { return changed_; }
    QListWidget* List() const { return Rows(ListId); }
    void OnDelete();
    void OnModify();

protected:
    bool OnInitDialog() override;

private:
    void Fill();
    void Select(Item* organisation);

    ::Control& engine_;
    OrganisationCallback select_;
    bool changed_ = false;
};

// The withdrawals in the order they were added; Add appends one, Delete removes the selected one.
class WithdrawDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 101;
    static constexpr int AddId = 102;
    static constexpr int DeleteId = 103;

    WithdrawDialog(::Control& engine, QWidget* parent);
    ~WithdrawDialog() override;

    void SetSelectCallback(OrganisationCallback callback) { select_ = std::move(callback); }
    bool Changed() const { return changed_; }
    QListWidget* List() const { return Rows(ListId); }
    void OnAdd();
    void OnDelete();

protected:
    bool OnInitDialog() override;

private:
    ::Control& engine_;
    OrganisationCallback select_;
    bool changed_ = false;
};

} // namespace edit
