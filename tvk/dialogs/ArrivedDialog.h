#pragma once
// "Arrived Dialog": the groups of the side to move that have arrived, one row per group with counters;
// a double click places the row's group, Place All places them from the top while they go down whole.
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>

class Control;
class QListWidget;

class ArrivedDialog : public CSmartDialog {
    Q_OBJECT
public:
    ArrivedDialog(QWidget* parent, ::Control& engine);
    ~ArrivedDialog() override;

    // Places the selected row's group through the callback; the dialog stays open.
    void DoubleClick();
    // Empties the list and fills it again; the new list has no selection.
    void Fill();
    void PlaceAll();
    // The 1-based position in the side's reinforcement list of the selected row's group; 0 for none.
    int SelectedGroup() const;
    void SetCallback(std::unique_ptr<Callbackk> callback) { callback_ = std::move(callback); }
    QListWidget* List() const { return list_; }
    int SelectedRow() const { return selected_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    // The groups that are listed: those with counters.
    int ListedGroups() const;

    ::Control& engine_;
    QListWidget* list_ = nullptr;
    int selected_ = -1;
    std::unique_ptr<Callbackk> callback_;
};
