#pragma once
// A drawing surface in memory: a painter open on the image selected into it. The image belongs to
// whoever selected it; the painter stops painting on it when another image is selected, when
// RestoreBitmap is called and when the surface is destroyed.
#include <QImage>
#include <QPainter>

class XCMemoryDC : public QPainter {
public:
    XCMemoryDC();
    explicit XCMemoryDC(QImage* image);
    ~XCMemoryDC();
    XCMemoryDC(const XCMemoryDC&) = delete;
    XCMemoryDC& operator=(const XCMemoryDC&) = delete;

    // Stops painting on the selected image; every owner calls it before it deletes an image it selected.
    void RestoreBitmap();
    // Starts painting on image (null selects nothing).
    void Select(QImage* image);
    QImage* Selected() const { return selected_; }

private:
    QImage* selected_ = nullptr;
};
