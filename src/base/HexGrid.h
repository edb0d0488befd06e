#pragma once
// A width x height array of cells stored column by column: cell (x, y) is element y + x * height.
#include <algorithm>
#include <utility>
#include <vector>

template <class T> class HexGrid {
public:
    HexGrid() = default;
    HexGrid(int width, int height) : width_(width), height_(height), cells_(Count(width, height)) {}

    // Keeps the cells when the count does not change (whatever the shape), else fresh cells.
    void Allocate(int width, int height) {
        if (Count(width, height) != cells_.size())
            std::vector<T>(Count(width, height)).swap(cells_);
        width_ = width;
        height_ = height;
    }

    // Keeps the overlap of old and new shape; every other cell becomes fill.
    void Resize(int width, int height, const T& fill = T()) {
        if (width == width_ && height == height_)
            return;
        std::vector<T> cells(Count(width, height), fill);
        for (int x = 0; x < std::min(width, width_); ++x) {
            for (int y = 0; y < std::min(height, height_); ++y)
                cells[static_cast<size_t>(y + x * height)] = std::move((*this)(x, y));
        }
        cells_.swap(cells);
        width_ = width;
        height_ = height;
    }

    void Fill(const T& value) { std::fill(cells_.begin(), cells_.end(), value); }
    void Swap(HexGrid& other) {
        std::swap(width_, other.width_);
        std::swap(height_, other.height_);
        cells_.swap(other.cells_);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    T& operator()(int x, int y) { return cells_[static_cast<size_t>(y + x * height_)]; }
    const T& operator()(int x, int y) const { return cells_[static_cast<size_t>(y + x * height_)]; }

private:
    static size_t Count(int width, int height) {
        return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<T> cells_;
};
