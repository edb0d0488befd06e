#pragma once
// "Find Unit Dialog": a unit or formation looked up by a part of its name (or a wildcard pattern) in
// the order of battle. Choosing a result previews it on the map; OK takes the chosen one.
#include "List.h"
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>

class Control;
class Item;
class QLineEdit;
class QListWidget;

class FindDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int MaxSearchText = 1024;

    FindDialog(const ::Control& engine, QWidget* parent);
    ~FindDialog() override;

    // Takes ownership; called with each chosen result.
    void SetPreviewCallback(std::unique_ptr<Callbackk1<Item*>> callback);
    // Fills the results from the search text; nothing for an empty text, or for a letter the files cannot
    // hold, which is refused by name. The first result is chosen.
    void OnSearch();
    // The result of the selected row once the dialog is gone; none without a row or a search text.
    Item* ChosenUnit() const { return chosen_; }

    QListWidget* Results() const { return list_; }
    QLineEdit* SearchText() const { return edit_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;

private:
    void AddFound(Item* item);
    void OnHelp();
    void OnSelChange(int row);
    // The item a row carries; none for no row.
    Item* RowItem(int row) const;
    // The row the player chose; -1 when none is selected. Focus alone makes no choice.
    int SelectedRow() const;

    const ::Control& engine_;
    QListWidget* list_ = nullptr;
    QLineEdit* edit_ = nullptr;
    List<Item*> found_;
    Item* chosen_ = nullptr;
    std::unique_ptr<Callbackk1<Item*>> preview_;
};
