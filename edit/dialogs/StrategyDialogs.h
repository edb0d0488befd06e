#pragma once
// The editor's strategy dialogs: "Strategy Dialog" lists the strategies after "[Default Reinforcments]"
// and chooses the window's current strategy and operation; "View Strategy Dialog" lists a strategy's
// operations, "View Operation Dialog" an operation's reinforcements; "Add Strategy Dialog" and "Add
// Operation Dialog" name new ones. Deleting a strategy or an operation renumbers the A/I orders bound to
// the ones after it, and tells the window at once, so that it never keeps a pair whose record is gone.
#include "ScheduleForms.h"

#include <functional>

class Control;
class Operation;
class Scheduled;
class Strategy;

namespace edit {

using HexCallback = std::function<void(int x, int y)>;
// Runs before a strategy (operation none) or an operation (with its strategy) is freed.
using RemovedCallback = std::function<void(const Strategy* strategy, const Operation* operation)>;

class AddStrategyDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int NameId = 1049;
    static constexpr int SideId = 1054;
    static constexpr std::array<int, 4> DateIds = {1050, 1051, 1052, 1053};

    AddStrategyDialog(const Date& date, QWidget* parent);
    ~AddStrategyDialog() override;
    // Blanks at the ends of the name are dropped: the reader would drop the leading ones.
    const std::string& Name() const { return name_; }
    int Side() const { return side_; }
    const Date& DecisionDate() const { return date_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    Date shown_;
    std::string name_;
    int side_ = 0;
    Date date_;
};

class AddOperationDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int NameId = 1059;

    explicit AddOperationDialog(QWidget* parent);
    ~AddOperationDialog() override;
    const std::string& Name() const { return name_; }

protected:
    void OnDestroy() override;

private:
    std::string name_;
};

class ViewOperationDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 1061;
    static constexpr int DeleteId = 1064;

    ViewOperationDialog(::Control& engine, Operation& operation, HexCallback select, QWidget* parent);
    ~ViewOperationDialog() override;

    bool Changed() const { return changed_; }
    QListWidget* List() const { return Rows(ListId); }
    void OnDelete();
    void OnDoubleClick();

protected:
    bool OnInitDialog() override;

private:
    void Fill();

    ::Control& engine_;
    Operation& operation_;
    HexCallback select_;
    bool changed_ = false;
};

class ViewStrategyDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 1055;
    static constexpr int AddId = 1056;
    static constexpr int DeleteId = 1057;

    // The strategy's number counts from 1 in the engine's list.
    ViewStrategyDialog(::Control& engine, Strategy& strategy, int number, Operation* chosen,
                       HexCallback select, RemovedCallback removed, QWidget* parent);
    ~ViewStrategyDialog() override;

    Operation* Chosen() const { return chosen_; }
    bool Changed() const { return changed_; }
    QListWidget* List() const { return Rows(ListId); }
    void OnAdd();
    void OnDelete();
    void OnDoubleClick();

protected:
    bool OnInitDialog() override;

private:
    void Fill();

    ::Control& engine_;
    Strategy& strategy_;
    int number_;
    Operation* chosen_;
    HexCallback select_;
    RemovedCallback removed_;
    bool changed_ = false;
};

class StrategyDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 1047;
    static constexpr int AddId = 1045;
    static constexpr int DeleteId = 1046;

    StrategyDialog(::Control& engine, Strategy* strategy, Operation* operation, QWidget* parent);
    ~StrategyDialog() override;

    void SetSelectCallback(HexCallback callback) { select_ = std::move(callback); }
    void SetRemovedCallback(RemovedCallback callback) { removed_ = std::move(callback); }

    // The chosen pair; both or neither.
    Strategy* ChosenStrategy() const { return chosenOperation_ ? chosenStrategy_ : nullptr; }
    Operation* ChosenOperation() const { return chosenStrategy_ ? chosenOperation_ : nullptr; }
    bool Changed() const { return changed_; }
    QListWidget* List() const { return Rows(ListId); }
    void OnAdd();
    void OnDelete();
    void OnDoubleClick();

protected:
    bool OnInitDialog() override;

private:
    void Fill();
    void OnSelection(int row);

    ::Control& engine_;
    Strategy* chosenStrategy_;
    Operation* chosenOperation_;
    HexCallback select_;
    RemovedCallback removed_;
    bool changed_ = false;
};

// The window's line of the list that an added reinforcement goes to: the strategy, ":: " and the
// operation, or "[Default Reinforcments]" (so spelled) without both.
std::string AddToText(const Strategy* strategy, const Operation* operation);

} // namespace edit
