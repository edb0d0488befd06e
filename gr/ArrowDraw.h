#pragma once
// An arrow outline from one point to another: a shaft w wide with a head 2w wide and w long, or, when
// the two points coincide, an ellipse. Flat arrows lie on the 3D ground: their heights are halved.
#include <QPen>
#include <QPoint>
#include <vector>

class QPainter;

class ArrowDraw {
public:
    ArrowDraw(QPainter& dc, const QPen& pen, bool flat);

    void Draw(int x0, int y0, int x1, int y1, int w);
    // The closed outline, from and back to the start; empty when the points coincide.
    static std::vector<QPoint> Outline(int x0, int y0, int x1, int y1, int w, bool flat);

private:
    QPainter& dc_;
    QPen pen_;
    bool flat_;
};
