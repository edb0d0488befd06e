#pragma once
// The status bar of the game window: pane 0 the status text or the latest message with the turn
// timer's icon at its right end, pane 1 the 24-hour day strip with the span of the current turn,
// pane 2 the coordinates of the current hex.
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <vector>

class PaintedPane;
class TextPane;

class MapStatus : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int PaneWidth = 80;
    static constexpr int IconSize = 32;

    // What the day strip shows on a strip of a width: night over [0, dawnEnd) and from nightFrom to
    // the end, twilight over [dawnEnd, dawnEnd + twilight) and [duskAt, duskAt + twilight), and the
    // turn's boxes as pixel spans [left, right) relative to the strip.
    struct TimeBarPlan {
        int dawnEnd = 0;
        int duskAt = 0;
        int twilight = 0;
        int nightFrom = 0;
        struct Box {
            int left;
            int right;
        };
        std::vector<Box> boxes;
    };
    static TimeBarPlan PlanTimeBar(int hour, int turnLength, int dawn, int dusk, int twilight, int width);
    // The symbol of a turn-timer state on the large symbol sheet.
    static int StateSymbol(int state);

    explicit MapStatus(QWidget* parent = nullptr);
    ~MapStatus() override;

    QString PaneText(int pane) const;
    void SetPaneText(int pane, const QString& text);
    void SetState(int state);
    // Hours outside 0..24 are taken as the nearest end of the day.
    void SetTimeBar(int hour, int turnLength, int dawn, int dusk, int twilight);
    void ShowCoordinates(int x, int y);
    // A pane whose text changes has the bar laid out and painted again: while held, only the last
    // coordinates asked for are shown, as the hold ends.
    void HoldCoordinates();
    void ReleaseCoordinates();

    int State() const { return state_; }
    QWidget* TimeBarPane() const;
    int Hour() const { return hour_; }
    int TurnLength() const { return turnLength_; }

protected:
    bool event(QEvent* event) override;

private:
    void DrawState(QPainter& dc, const QRect& client);
    void DrawTimeBar(QPainter& dc, const QRect& client);
    std::vector<int> PaneHeights() const;

    int state_ = 0;
    int hour_ = 0;
    int turnLength_ = 0;
    int dawn_ = 0;
    int dusk_ = 0;
    int twilight_ = 0;
    QImage day_;
    QImage night_;
    QImage twilightPicture_;
    TextPane* text_ = nullptr;
    PaintedPane* strip_ = nullptr;
    QLabel* coordinates_ = nullptr;
    bool coordinatesHeld_ = false;
    QString heldCoordinates_; // null when none was asked for while held
    // The heights the bar last measured its panes by, empty before it did.
    std::vector<int> paneHeights_;
};
