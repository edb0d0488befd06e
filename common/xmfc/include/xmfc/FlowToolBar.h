#pragma once
// The static tool bar: command buttons with pictures from one strip, in rows that break after the
// items whose wrap flag is set; separators are gaps. Each button runs its command through the
// window's router and shows the enabled and checked state of the command's action.
#include <QImage>
#include <QWidget>
#include <span>
#include <vector>

class QToolButton;
namespace qx {
class CommandRouter;
}

class FlowToolBar : public QWidget {
    Q_OBJECT
public:
    // image: the strip of the buttons' pictures, one square of imageSize per button in order.
    FlowToolBar(const QImage& strip, int imageSize, QSize buttonSize, int barHeight,
                QWidget* parent = nullptr);
    ~FlowToolBar() override;

    // The strip of a bar from a program's strip of pictures by command (stripIds in the order of its
    // pictures): the pictures of the ids in their order; separators (0) take no picture, a command
    // without one an empty place.
    static QImage PickedStrip(const QImage& strip, std::span<const int> stripIds, const std::vector<int>& ids,
                              int imageSize);

    // Sets the items (0 = separator).
    void SetButtons(const int* ids, int count);

    int ButtonCount() const { return static_cast<int>(items_.size()); }
    int ButtonWidth() const { return buttonSize_.width(); }
    int CommandAt(int index) const;
    bool IsSeparator(int index) const { return CommandAt(index) == 0; }
    QRect ItemRect(int index) const;
    int Rows() const;
    void SetCommand(int index, int id);
    void SetSeparatorWidth(int pixels);
    void SetWrap(int index, bool on);
    QSize sizeHint() const override;
    bool Wraps(int index) const;

private:
    struct Item {
        int id;
        QToolButton* button; // none for a separator
        bool wrap;
        QRect rect;
    };

    void Bind(Item& item);
    void Layout();

    QImage strip_;
    int imageSize_;
    QSize buttonSize_;
    int barHeight_;
    int separatorWidth_ = 2;
    std::vector<Item> items_;
};
