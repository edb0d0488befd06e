#pragma once
// The editors' status bar: pane 0 the status text, which stretches, and pane 1, 80 pixels wide, the
// coordinates of a hex.
#include <QStatusBar>

class QLabel;

class EditorStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int CoordinatesWidth = 80;

    explicit EditorStatusBar(QWidget* parent = nullptr);
    ~EditorStatusBar() override;

    QString PaneText(int pane) const;
    // "(x, y)", counted from 0.
    void SetCoordinates(int x, int y);
    void SetPaneText(int pane, const QString& text);

private:
    QLabel* text_ = nullptr;
    QLabel* coordinates_ = nullptr;
};
