#pragma once
// The frame of the release and withdrawal lists: one row per scheduled record the player may know of,
// each carrying its formation; a selection makes the row's formation the one shown, a double click is
// OK.
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>

class Control;
class Item;
class QListWidget;

class FormationDialog : public CSmartDialog {
    Q_OBJECT
public:
    FormationDialog(const char* templateName, const char* caption, QWidget* parent, ::Control& engine);
    ~FormationDialog() override;

    // The formation of the row last selected; none before the first selection.
    Item* Formation() const { return formation_; }
    void SetCallback(std::unique_ptr<Callbackk> callback) { callback_ = std::move(callback); }
    QListWidget* List() const { return list_; }

protected:
    // Rows of the records, each carrying its formation.
    virtual void Fill() = 0;
    bool OnInitDialog() override;

    ::Control& engine_;
    QListWidget* list_ = nullptr;

private:
    void OnSelChange();

    Item* formation_ = nullptr;
    std::unique_ptr<Callbackk> callback_;
};
