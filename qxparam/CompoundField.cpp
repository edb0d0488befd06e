/*
 * Lays out a captioned group of child fields and passes creation, movement and the modified state
 * on to them. GetHeight, GetWidth and MoveTo each walk the children with the same row counter and
 * EndsRow, so a change to the row rule must go through EndsRow to keep size and placement in step.
 */
#include "CompoundField.h"

#include "Logging.h"

#include <algorithm>

namespace {
// Where every row of a group begins, right of the caption's start.
constexpr int Indent = 50;
} // namespace

CompoundField::CompoundField(const char* caption, int perRow) : ParamField(caption, false), perRow_(perRow) {}

void CompoundField::Create(QWidget* parent) {
    TRACE_OP(4, "CompoundField::Create");
    ParamField::Create(parent);
    // Children get the same parent widget as the caption, so their positions share its
    // coordinates.
    for (const auto& child : children_)
        child->Create(parent);
}

bool CompoundField::EndsRow(const ParamField& child, int count) const {
    // The count is at least 1 here, so a perRow_ of 0 never matches and only the flag ends a row.
    return count == perRow_ || child.RowBreak();
}

int CompoundField::GetHeight() const {
    TRACE_OP(4, "CompoundField::GetHeight");
    int height = RowHeight;
    int count = 0;
    for (const auto& child : children_) {
        // A row adds its height when its first child is met, so a partly filled last row counts
        // too: five children 18 high, two per row, give 18 + 3 * 18 = 72.
        if (count == 0)
            height += child->GetHeight();
        ++count;
        if (EndsRow(*child, count))
            count = 0;
    }
    return height;
}

int CompoundField::GetWidth() const {
    TRACE_OP(4, "CompoundField::GetWidth");
    if (children_.empty())
        return LabelWidth;
    int widest = 0;
    int right = Indent;
    int count = 0;
    for (const auto& child : children_) {
        right += child->GetWidth();
        // Measured after every child, so an unfinished last row is included. Children 100 and 120
        // wide in one row give 50 + 100 + 120 = 270.
        widest = std::max(widest, right);
        ++count;
        if (EndsRow(*child, count)) {
            count = 0;
            right = Indent;
        }
    }
    return widest;
}

bool CompoundField::IsModified() const {
    TRACE_OP(4, "CompoundField::IsModified");
    return std::any_of(children_.begin(), children_.end(),
                       [](const auto& child) { return child->IsModified(); });
}

void CompoundField::MoveTo(int x, int y) {
    TRACE_OP(4, "CompoundField::MoveTo");
    ParamField::MoveTo(x, y);
    int column = x + Indent;
    int row = y + RowHeight;
    int count = 0;
    for (const auto& child : children_) {
        child->MoveTo(column, row);
        ++count;
        if (EndsRow(*child, count)) {
            count = 0;
            column = x + Indent;
            row += child->GetHeight();
        } else {
            column += child->GetWidth();
        }
    }
}

void CompoundField::SetModified(bool modified) {
    TRACE_OP(4, "CompoundField::SetModified");
    // The group keeps no flag of its own; IsModified asks the children again.
    for (const auto& child : children_)
        child->SetModified(modified);
}
