#pragma once
// The A/I's orders of the side to move, one line per organisation, newest first. A line keeps its
// organisation, not the order: the A/I replaces and deletes orders while the dialog stays open, so the
// order is looked up in the side's current list whenever a line is used.
#include "GameEvents.h"
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>

class Control;
class Item;
class Order;
class QKeyEvent;
class QListWidget;

class OrderDialog : public CSmartDialogNonModal {
    Q_OBJECT
public:
    explicit OrderDialog(QWidget* parent);
    ~OrderDialog() override;

    // One line per order of the side, each inserted at the top.
    void FillOrders(int side);
    // Runs the close callback, then hides the dialog.
    void HideDialog();
    // Empties the list and fills it again, unless the side to move plays under the A/I's fog of war.
    void Refresh(::Control* engine);
    // The current order of the selected line's organisation; none when the line is gone or the
    // organisation has no order any more.
    Order* SelectedOrder() const;
    Item* SelectedOrg() const;
    // Selects the lines of the organisation (the last one stays selected) and remembers it.
    void SelectOrg(const Item* organisation);
    void ShowDialog(::Control* engine);

    void SetSelectCallback(std::unique_ptr<Callbackk> callback) { select_ = std::move(callback); }
    void SetDeleteCallback(std::unique_ptr<Callbackk> callback) { delete_ = std::move(callback); }
    void SetCloseCallback(std::unique_ptr<Callbackk> callback) { close_ = std::move(callback); }
    void SetHomeCallback(std::unique_ptr<Callbackk> callback) { home_ = std::move(callback); }
    void SetEndCallback(std::unique_ptr<Callbackk> callback) { end_ = std::move(callback); }

    QListWidget* List() const { return list_; }
    const Item* RememberedOrg() const { return selected_; }
    // The Delete button: the delete callback, then the selected line goes.
    void OnDelete();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Home and End go to the selected order's unit and destination.
    bool PreTranslateMessage(QKeyEvent* event) override;

private:
    static void Run(const std::unique_ptr<Callbackk>& callback);
    void OnHelp();
    void OnSelChange();
    // The organisation a line was filled for; none for no line.
    static Item* RowOrg(const QListWidget& list, int row);

    GameEvents::TokenPtr newScenario_;
    GameEvents::TokenPtr newReplay_;
    GameEvents::TokenPtr endScenario_;
    ::Control* engine_ = nullptr;
    QListWidget* list_ = nullptr;
    const Item* selected_ = nullptr;
    std::unique_ptr<Callbackk> select_;
    std::unique_ptr<Callbackk> delete_;
    std::unique_ptr<Callbackk> close_;
    std::unique_ptr<Callbackk> home_;
    std::unique_ptr<Callbackk> end_;
    bool busy_ = false;
};
