#pragma once
// A fixed-width pane of the status bar whose whole face its owner paints.
#include <QWidget>
#include <functional>

class PaintedPane : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter& dc, const QRect& client)>;
    PaintedPane(int width, Painter painter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
};
