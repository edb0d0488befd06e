#pragma once
// The stretching text pane of the status bar; its owner paints over its right end after the text.
#include <QLabel>
#include <functional>

class TextPane : public QLabel {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter& dc, const QRect& client)>;
    TextPane(Painter painter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
};
