#pragma once
// A tool bar whose buttons are drawn from one bitmap strip: one image per button side by side, the top
// row for buttons in their normal state, the bottom row for checked or pressed ones. The strip's images
// are the whole look of the buttons. A button runs its command through the window's command router.
// Rows break after the buttons whose wrap flag is set.
#include <QImage>
#include <QWidget>
#include <vector>

class XCDrawnToolBar : public QWidget {
    Q_OBJECT

public:
    // With a colour map, its three colours in the strip become the button face, highlight and shadow
    // colours of the palette.
    XCDrawnToolBar(const QImage& strip, const QRgb* colourMap, QWidget* parent = nullptr);
    ~XCDrawnToolBar() override;

    // Sets the buttons (id 0 is a separator); the button size comes from the strip: its width divided by
    // the number of buttons, half its height. False, and nothing changed, without a single button.
    bool SetButtons(const int* ids, int count);

    int ButtonCount() const { return static_cast<int>(items_.size()); }
    int ButtonHeight() const { return buttonHeight_; }
    int ButtonWidth() const { return buttonWidth_; }
    int CommandAt(int index) const;
    bool IsSeparator(int index) const { return CommandAt(index) == 0; }
    // The place of a button or separator in the bar, for the current row breaks.
    QRect ItemRect(int index) const;
    int SeparatorWidth() const { return separatorWidth_; }
    void SetSeparatorWidth(int pixels);
    // A row break after the item.
    void SetWrap(int index, bool on);
    QSize sizeHint() const override;
    bool Wraps(int index) const;

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Item {
        int id;
        int image; // the image's place in the strip; -1 for a separator
        bool wrap;
        QRect rect;
    };

    void BindActions();
    int ItemAt(const QPoint& at) const;
    void Layout();
    void OnPaint();
    bool IsChecked(int id) const;
    bool IsEnabled(int id) const;

    QImage strip_;
    int buttonWidth_ = 1;
    int buttonHeight_ = 1;
    int separatorWidth_ = 8;
    std::vector<Item> items_;
    int pressed_ = -1;         // the item held down by the mouse
    bool pressedOver_ = false; // and the mouse is over it
    bool bound_ = false;
};
