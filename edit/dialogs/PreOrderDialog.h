#pragma once
// The A/I orders of the scenario: "A/I Order Turn Dialog" asks the turns of a new order, "A/I Order
// Modify Dialog" changes one, and the non-modal "A/I Order Dialog" lists them all, one line per order in
// the engine's order, with Delete, Modify, Strategy (stepping the order's binding through the
// strategies' operations) and the filter of the map's overlay.
//
// The dialog stays open while other commands change the order list (Shift Units drops orders, New and
// Open replace the list). Its lines therefore carry no pointers: it keeps a copy of the orders it shows,
// and before it acts on a line it compares that copy with the engine's list; when they differ it fills
// itself again, tells the window to reset the overlay and does nothing else. Every order it acts on is
// the engine's node at the line's index.
#include "GameEvents.h"
#include "PreOrder.h"
#include "ScheduleForms.h"

#include <functional>
#include <vector>

class Control;
class Units;

namespace edit {

// Turn and end turn of a new order (edits 1065 and 1069).
class TurnDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int TurnId = 1065;
    static constexpr int EndTurnId = 1069;

    explicit TurnDialog(QWidget* parent);
    ~TurnDialog() override;
    int Turn() const { return turn_; }
    int EndTurn() const { return endTurn_; }

protected:
    CharString CheckResult(int& control) override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    int turn_ = 1;
    int endTurn_ = 0;
};

class ModOrderDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int TurnId = 1065;
    static constexpr int EndTurnId = 1069;
    static constexpr int LocationId = 1070;
    static constexpr int DirectId = 1071;

    ModOrderDialog(const PreOrder& order, QWidget* parent);
    ~ModOrderDialog() override;
    // A new unbound order of the same organisation with the values; direct whenever it has no
    // destination.
    const PreOrder& Result() const { return result_; }

protected:
    CharString CheckResult(int& control) override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    PreOrder shown_;
    PreOrder result_;
};

class PreOrderDialog : public CSmartDialogNonModal {
    Q_OBJECT
public:
    static constexpr int ListId = 101;
    static constexpr int DeleteId = 102;
    static constexpr int StrategyId = 104;
    static constexpr int ModifyId = 105;
    static constexpr int AllOrdersId = 1072;
    static constexpr int CurrentFormationId = 1073;

    // The order of the selected line (none without one) and the filter.
    using SelectionCallback = std::function<void(PreOrderDialog& dialog, const PreOrder* order, bool filter)>;
    using Callback = std::function<void()>;

    explicit PreOrderDialog(QWidget* parent);
    ~PreOrderDialog() override;

    void SetCallbacks(SelectionCallback selection, Callback change, Callback close);

    // Fills the list from the engine, turns the filter on and clears the changed flag.
    void Show(::Control* engine);
    // Show, then selects the line equal to the order in all eight fields (the first line when none is)
    // and runs the selection callback.
    void ShowOrder(::Control* engine, const PreOrder& order);
    // After the order list changed behind the dialog: the lines again from the engine, the same line
    // index selected when it is still there; no callback runs.
    void Refill();
    // True when the engine's list is no longer the one the lines show.
    bool Stale() const;

    void OnDelete();
    void OnModify();
    void OnStrategy();
    void OnOK() override;
    void SetFilter(bool currentFormation);
    // Closes as OK and the close box do: the close callback, then hidden.
    void HideDialog();

    bool Changed() const { return changed_; }
    bool Filter() const { return filter_; }
    QListWidget* List() const { return list_; }
    ::Control* Engine() const { return engine_; }
    // The engine's order of the selected line; none without a line, or when the list changed since the
    // dialog filled it (the dialog is then filled again and the overlay reset).
    PreOrder* SelectedOrder();

    // "<organisation>, <parent> => (x, y) Turn = t, End Turn = e (Direct) (<strategy>, <operation>)" and
    // the forms of hold orders: "HOLD Turn = ", or "NO ORDER Turn = " when it ends on its turn.
    static std::string FormatLine(const Units& engine, const PreOrder& order);

protected:
    void OnCancel() override;
    void changeEvent(QEvent* event) override;

private:
    void Fill();
    void OnSelChange();
    // Refills and resets the overlay when stale; true when it was.
    bool CatchUp();
    void Select(int row);
    void RunSelection();

    ::Control* engine_ = nullptr;
    QListWidget* list_ = nullptr;
    std::vector<PreOrder> shown_;
    bool changed_ = false;
    bool filter_ = true;
    SelectionCallback selection_;
    Callback change_;
    Callback close_;
    GameEvents::TokenPtr newScenario_;
};

// Two orders equal in all eight fields.
bool SameOrder(const PreOrder& a, const PreOrder& b);

} // namespace edit
