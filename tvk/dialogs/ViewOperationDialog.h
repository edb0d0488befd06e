#pragma once
// "View Operation Dialog": the reinforcements of one operation; a selection scrolls the map to the
// entry's arrival hex, a double click lists its units.
#include "Counter.h"
#include "List.h"
#include "StrategyDialog.h"

class Scheduled;

class ViewOperationDialog : public CSmartDialog {
    Q_OBJECT
public:
    ViewOperationDialog(QWidget* parent, const ::Control& engine, const List<Scheduled>& entries,
                        OperationHexCallback* callback);
    ~ViewOperationDialog() override;

    // The arrival hex of the row last selected; (-1, -1) before the first selection.
    HexPair Hex() const { return hex_; }
    void OnDoubleClick();
    QListWidget* Rows() const { return list_; }

protected:
    bool OnInitDialog() override;

private:
    void OnSelChange();

    const ::Control& engine_;
    const List<Scheduled>& entries_;
    QListWidget* list_ = nullptr;
    HexPair hex_;
    OperationHexCallback* callback_;
};
