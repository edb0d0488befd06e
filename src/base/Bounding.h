#pragma once
// An inclusive rectangle of hexes; all bounds -1 is the empty box.

class BoundingBox {
public:
    BoundingBox();
    // Note the order: x and y bounds alternate.
    BoundingBox(int xmin, int ymin, int xmax, int ymax);

    bool Contains(int x, int y) const;
    void Extend(int x, int y);
    bool IsEmpty() const;

    int xmin;
    int xmax;
    int ymin;
    int ymax;
};
