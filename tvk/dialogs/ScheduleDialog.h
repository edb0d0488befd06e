#pragma once
// "Scheduled Dialog": the reinforcements still to come, one row per group the player may know of; a
// selection scrolls the map to the group's arrival hex, a double click lists its units.
#include "HexList.h"
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>
#include <vector>

class Control;
class QListWidget;
class Scheduled;

class ScheduleDialog : public CSmartDialog {
    Q_OBJECT
public:
    ScheduleDialog(QWidget* parent, ::Control& engine);
    ~ScheduleDialog() override;

    // The hex of the selected row; (-1, -1) without one.
    void SelectedHex(int& x, int& y) const;
    void SetCallback(std::unique_ptr<Callbackk> callback) { callback_ = std::move(callback); }
    void SetIconStyle(bool icons) { iconStyle_ = icons; }
    bool IconStyle() const { return iconStyle_; }
    QListWidget* List() const { return list_; }
    void OnDoubleClick();

protected:
    bool OnInitDialog() override;

private:
    void Fill();
    void OnSelChange();

    ::Control& engine_;
    QListWidget* list_ = nullptr;
    std::vector<HexPair> hexes_;
    std::unique_ptr<Callbackk> callback_;
    bool iconStyle_ = true;
};
