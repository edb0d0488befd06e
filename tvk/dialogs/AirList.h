#pragma once
// The air units of an air mission's dialog: each line's data is the unit's 1-based place in the
// engine's air-unit list. A line is greyed when its unit may not strike the target hex; recon aircraft
// fly to any hex.
#include "IconList.h"

class AirList : public IconList {
public:
    static constexpr int PositionRole = Qt::UserRole;

    AirList(::Control& engine, int x, int y, QWidget* parent);
    ~AirList() override;

    bool IsItemGreyed(int index) const override;
    const Counter* ItemUnit(int index) const override;
    // The air-unit position of the line; 0 for none.
    int ItemPosition(int index) const;

private:
    ::Control& engine_;
    int x_;
    int y_;
};
