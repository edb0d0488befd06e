#pragma once
// The editor's status bar: pane 0 the status text, which stretches, and pane 1 the coordinates of a hex.
#include <QStatusBar>

class QLabel;

namespace edit {
class MapStatus : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int CoordinatesWidth = 80;

    explicit MapStatus(QWidget* parent = nullptr);
    ~MapStatus() override;

    QString PaneText(int pane) const;
    void SetCoordinates(int x, int y);
    void SetPaneText(int pane, const QString& text);

private:
    QLabel* text_ = nullptr;
    QLabel* coordinates_ = nullptr;
};
} // namespace edit
