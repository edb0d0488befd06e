#pragma once
// Reading drawn pictures back in the overlay, settings and snapshot tests: pixels of a colour in an
// area, their extent, and a view shown on the offscreen screen so that its window has a size.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace picture {

inline bool Is(const QImage& image, int x, int y, QRgb rgb) {
    return (image.pixel(x, y) & 0xffffffu) == (rgb & 0xffffffu);
}

// Pixels of the colour inside the area (clipped to the picture).
inline int Count(const QImage& image, QRgb rgb, QRect area = QRect()) {
    area = area.isNull() ? image.rect() : area & image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += Is(image, x, y, rgb);
    return count;
}

// The smallest rectangle holding every pixel of the colour inside the area; null when there is none.
inline QRect Extent(const QImage& image, QRgb rgb, QRect area = QRect()) {
    area = area.isNull() ? image.rect() : area & image.rect();
    QRect extent;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Is(image, x, y, rgb))
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// The longest run of the colour on one row of the area.
inline int LongestRun(const QImage& image, QRgb rgb, QRect area) {
    area &= image.rect();
    int longest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            run = Is(image, x, y, rgb) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

inline QImage Black(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Shows the widget and waits (seconds at most) until the offscreen screen has exposed it.
inline void ShowAndWait(QWidget& widget) {
    widget.show();
    QElapsedTimer waited;
    waited.start();
    while ((!widget.windowHandle() || !widget.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace picture
