#pragma once
// "Artillery Dialog": the units of the side to move that may fire indirectly. The player picks one and
// right-clicks the target on the map; in the First World War that plots the fire for the next phase.
// The dialog lives as long as the window and hides itself while it lists no unit.
#include "ArtList.h"
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>

class Control;
class QLabel;

class ArtDialog : public CSmartDialogNonModal {
    Q_OBJECT
public:
    ArtDialog(QWidget* parent, ::Control& engine);
    ~ArtDialog() override;

    // The window goes: the dialog lists nothing any more and says so through the selection callback.
    void Close();
    bool HasUnits() const { return hasUnits_; }
    ArtList* List() const { return list_; }
    // Every eligible unit of the side to move, the selected line kept; shown when there is one, else
    // hidden. Whether there is one.
    bool Refill();
    // None when the dialog lists nothing or no line is selected.
    const ArtEntry* SelectedEntry() const;
    void SetFindCallback(std::unique_ptr<Callbackk> callback) { find_ = std::move(callback); }
    void SetIconStyle(bool icons);
    void SetSelectCallback(std::unique_ptr<Callbackk> callback) { select_ = std::move(callback); }
    // Drops the lines of units that are gone or may no longer fire; hidden when none is left.
    void Update();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // Whether the counter may be given indirect fire from the dialog.
    bool Eligible(const Counter& counter);
    static void Run(const std::unique_ptr<Callbackk>& callback);

    ::Control& engine_;
    ArtList* list_ = nullptr;
    QLabel* prompt_ = nullptr;
    bool hasUnits_ = false;
    std::unique_ptr<Callbackk> select_;
    std::unique_ptr<Callbackk> find_;
};
