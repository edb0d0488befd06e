#pragma once
// Column moves.
#include "MinPath.h"

class Column : public MinPath {
public:
    Column();
    ~Column() override;
};
