#pragma once
// A titled group frame that draws itself, etched or flat, with its title left, right or centred.
#include <QWidget>
#include <utility>

class CTGroupBox : public QWidget {
    Q_OBJECT
public:
    // Style bits.
    enum Style : int {
        TitleLeft = 0x100,
        TitleRight = 0x200,
        TitleCentre = 0x300,
        TitleMask = 0x300,
        Flat = 0x8000
    };
    // Extended style bits.
    enum ExStyle : int {
        ModalFrame = 0x1,
        NoTitleA = 0x40,
        NoTitleB = 0x80,
        ClientEdge = 0x200,
        StaticEdge = 0x20000
    };

    explicit CTGroupBox(const QString& text, QWidget* parent = nullptr, int style = 0, int exStyle = 0);

    int ExtendedStyle() const { return exStyle_; }
    void SetExtendedStyle(int exStyle);
    void SetStyle(int style);
    void SetText(const QString& text);
    int StyleBits() const { return style_; }
    const QString& Text() const { return text_; }

    // The frame rectangle inside the control after the edges of the extended style.
    static QRect FrameRect(const QRect& control, int exStyle);
    // The span of the title in the top line: [x0, x1].
    static std::pair<int, int> TitleSpan(int style, const QRect& frame, int titleWidth);

protected:
    void OnPaint();
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int style_;
    int exStyle_;
};
