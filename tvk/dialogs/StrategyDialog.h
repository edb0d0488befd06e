#pragma once
// "Strategy Dialog": the A/I's reinforcement strategies of the sides the player may know of; a double
// click shows a strategy's operations.
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>

class Control;
class QListWidget;
class ViewOperationDialog;

using OperationHexCallback = Callbackk1<ViewOperationDialog*>;

class StrategyDialog : public CSmartDialog {
    Q_OBJECT
public:
    StrategyDialog(QWidget* parent, const ::Control& engine, std::unique_ptr<OperationHexCallback> callback);
    ~StrategyDialog() override;

    void OnDoubleClick();
    QListWidget* List() const { return list_; }

protected:
    bool OnInitDialog() override;

private:
    const ::Control& engine_;
    QListWidget* list_ = nullptr;
    std::unique_ptr<OperationHexCallback> callback_;
};
