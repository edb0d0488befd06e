#pragma once
// A captioned group of fields laid out in rows of a fixed number of children; a child with the
// row-break flag ends its row early. A group with 0 per row breaks only at such children.
#include "ParamField.h"

#include <memory>
#include <vector>

class CompoundField : public ParamField {
public:
    CompoundField(const char* caption, int perRow);

    // Appends a child in display order and returns it.
    template <class Field> Field* Add(std::unique_ptr<Field> child) {
        Field* added = child.get();
        children_.push_back(std::move(child));
        return added;
    }
    const std::vector<std::unique_ptr<ParamField>>& Children() const { return children_; }

    void Create(QWidget* parent) override;
    // 18 for the caption, plus the height of the first child of every row.
    int GetHeight() const override;
    // The farthest right edge of a row, each row starting at 50; 162 without children.
    int GetWidth() const override;
    bool IsModified() const override;
    void MoveTo(int x, int y) override;
    void SetModified(bool modified) override;

private:
    // True when the child just placed, the count-th of its row, ends the row.
    bool EndsRow(const ParamField& child, int count) const;

    std::vector<std::unique_ptr<ParamField>> children_;
    int perRow_;
};
