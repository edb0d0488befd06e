#pragma once
// "Unit List Dialog": order-of-battle units, each with the formations it stands in.
#include "List.h"
#include "xmfc/SmartDialog.h"

#include <vector>

class QListWidget;
class UnitItem;

class UnitListDialog : public CSmartDialog {
    Q_OBJECT
public:
    UnitListDialog(QWidget* parent, const List<UnitItem*>& units);
    ~UnitListDialog() override;

    QListWidget* Rows() const { return list_; }

protected:
    bool OnInitDialog() override;

private:
    std::vector<const UnitItem*> units_;
    QListWidget* list_ = nullptr;
};
