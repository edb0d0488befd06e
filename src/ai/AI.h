#pragma once
// The A/I's analysis grids and its switch per side.
#include "Column.h"

class AI : public Column {
public:
    AI();
    ~AI() override;
};
