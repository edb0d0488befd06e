#pragma once
// A unit list with icons over its own copy of a group's counters: row r stands for the copy's counter
// r, and no row is greyed.
#include "Counter.h"
#include "IconList.h"
#include "List.h"

#include <vector>

class CounterList : public IconList {
public:
    CounterList(const Control* engine, const List<Counter>& counters, QWidget* parent);
    ~CounterList() override;

    bool IsItemGreyed(int index) const override;
    const Counter* ItemUnit(int index) const override;
    const std::vector<Counter>& Counters() const { return counters_; }

private:
    std::vector<Counter> counters_;
};
