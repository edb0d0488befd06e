#pragma once
// The fixed tree of the parameter form and the binding of each of its 712 value fields to one
// member of the parameter record, named by the value's place in the parameter-data file.
#include "CompoundField.h"
#include "DoubleField.h"
#include "IntField.h"

#include <memory>
#include <vector>

class Pdata;

// A value's line in the file and its position on the line, both from 1.
struct FilePlace {
    int line;
    int position;
    auto operator<=>(const FilePlace&) const = default;
};

// One value field and the record member it edits: an integer, a real, or the one flag (shown as an
// integer, stored as 0 or 1).
struct FormLeaf {
    IntField* intField = nullptr;
    DoubleField* realField = nullptr;
    int* integer = nullptr;
    double* real = nullptr;
    bool* flag = nullptr;
    FilePlace place{};

    ParamField& Field() const {
        return realField ? static_cast<ParamField&>(*realField) : static_cast<ParamField&>(*intField);
    }
};

// Builds the form's groups and fields in display order, each field showing its member's value now,
// and lists every value field with its binding.
std::unique_ptr<CompoundField> BuildParamForm(Pdata& record, std::vector<FormLeaf>& leaves);
