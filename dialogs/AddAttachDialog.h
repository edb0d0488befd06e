#pragma once
// "Add Attachment Dialog": the organisations of a side that may be attached and the formations that
// take attachments; the rows selected when it closes are the choice.
#include "xmfc/SmartDialog.h"

class Control;
class Item;
class QListWidget;

class AddAttachDialog : public CSmartDialog {
    Q_OBJECT
public:
    AddAttachDialog(QWidget* parent, const ::Control& engine, int side);
    ~AddAttachDialog() override;

    // The chosen organisation and target; none unless both lists had a selection when it closed.
    Item* Unit() const { return unit_; }
    Item* Target() const { return target_; }
    QListWidget* Units() const { return units_; }
    QListWidget* Targets() const { return targets_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    const ::Control& engine_;
    int side_;
    QListWidget* units_ = nullptr;
    QListWidget* targets_ = nullptr;
    Item* unit_ = nullptr;
    Item* target_ = nullptr;
};
