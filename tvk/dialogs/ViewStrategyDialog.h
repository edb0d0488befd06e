#pragma once
// "View Strategy Dialog": the operations of one strategy; a double click shows an operation's
// reinforcements. At a decision point the operation of the row selected when it closes is the choice.
#include "StrategyDialog.h"

class Strategy;

class ViewStrategyDialog : public CSmartDialog {
    Q_OBJECT
public:
    ViewStrategyDialog(QWidget* parent, const ::Control& engine, Strategy& strategy,
                       OperationHexCallback* callback);
    ~ViewStrategyDialog() override;

    // The 1-based position of the operation selected when the dialog closed; 0 for none.
    int Chosen() const { return chosen_; }
    void OnDoubleClick();
    QListWidget* List() const { return list_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    const ::Control& engine_;
    Strategy& strategy_;
    QListWidget* list_ = nullptr;
    OperationHexCallback* callback_;
    int chosen_ = 0;
};
