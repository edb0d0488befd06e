// The tool bars' strips: every button of a bar shows a picture of its own, with ink at every size.
#include "MediaLayout.h"

#include <QImage>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace media;

namespace {

// Per channel, how far a pixel must stand from the button's face to count as ink.
constexpr int InkStep = 64;
// How much of two pictures' ink must be their own for a person to tell them apart at a glance.
constexpr double MinUnlikeness = 0.25;
// From this on, two pictures show one motif, whatever its colours: one's outlines, moved a little, shrunk or
// turned, follow the other's (a correlation, 1 for the same outlines). Two unrelated pictures of a bar
// reach about 0.4 as a rule and this in one pair of twenty; one chart drawn in other colours, or one
// container standing and lying, reaches 0.7 to 0.85.
constexpr double MaxShapeLikeness = 0.6;
// The sizes, as shares of the picture, at which one picture's outlines are sought in the other: a motif
// drawn smaller inside a window or beside a sign is the same motif.
constexpr double ShapeScales[] = {1.0, 0.7};
// Shapes are compared at the inside of the smallest drawn button (less its frame and dark edges), where a
// person sees no more than the shape; a motif a little off centre is the same motif.
constexpr int ShapeSide = DrawnImageSizes[0] - 3;
constexpr int ShapeShift = 3;

struct Bar {
    std::string name;
    int resource;
    std::vector<int> ids; // the command of each picture of the strip
    int size;
};

std::vector<Bar> Bars() {
    std::vector<Bar> bars;
    const std::vector<int> statics(ToolBarStaticCommands.begin(), ToolBarStaticCommands.end());
    for (size_t t = 0; t < 3; ++t)
        bars.push_back({"static " + std::to_string(t), ToolBarStaticIds[t], statics, ToolBarImageSizes[t]});
    for (size_t t = 0; t < 3; ++t) {
        for (int c = 0; c < ToolBarCategories; ++c) {
            bars.push_back({"drawn " + std::to_string(t) + " category " + std::to_string(c),
                            DrawnStripFirstIds[t] + c, DrawnStripCommands(c), DrawnImageSizes[t]});
        }
    }
    bars.push_back({"scenario editor", EditorToolBarId,
                    std::vector<int>(EditorToolBarCommands.begin(), EditorToolBarCommands.end()),
                    ToolBarImageSizes[0]});
    bars.push_back({"submap editor", SubmapToolBarId,
                    std::vector<int>(SubmapToolBarCommands.begin(), SubmapToolBarCommands.end()),
                    ToolBarImageSizes[0]});
    return bars;
}

bool Apart(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) > InkStep || std::abs(qGreen(a) - qGreen(b)) > InkStep ||
           std::abs(qBlue(a) - qBlue(b)) > InkStep;
}

// A button's picture as its ink: the pixels that stand apart from its face (the most common colour),
// and their colours.
struct Picture {
    int id = 0;
    QImage image;
    std::vector<bool> ink;
    int inked = 0;
};

Picture Read(const QImage& strip, int id, int first, int count, int size) {
    Picture picture;
    picture.id = id;
    // The picture's inside: the bevel of the face and the gap between buttons are the same everywhere.
    picture.image =
        strip.copy(first * size + 1, 1, count * size - 2, size - 2).convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.image.height(); ++y)
        for (int x = 0; x < picture.image.width(); ++x)
            ++counts[picture.image.pixel(x, y)];
    QRgb face = 0;
    int most = 0;
    for (const auto& [colour, n] : counts) {
        if (n > most) {
            most = n;
            face = colour;
        }
    }
    for (int y = 0; y < picture.image.height(); ++y) {
        for (int x = 0; x < picture.image.width(); ++x) {
            const bool on = Apart(picture.image.pixel(x, y), face);
            picture.ink.push_back(on);
            picture.inked += on ? 1 : 0;
        }
    }
    return picture;
}

// The pictures of a bar's buttons: a command shown several times in a row is one wide button.
std::vector<Picture> Pictures(const Bar& bar, const QImage& strip) {
    std::vector<Picture> pictures;
    for (size_t i = 0; i < bar.ids.size();) {
        size_t end = i + 1;
        while (end < bar.ids.size() && bar.ids[end] == bar.ids[i])
            ++end;
        pictures.push_back(Read(strip, bar.ids[i], static_cast<int>(i), static_cast<int>(end - i), bar.size));
        i = end;
    }
    return pictures;
}

// The pixels where two pictures of one size differ: ink on one and not the other, or inks of other colours.
int Differences(const Picture& a, const Picture& b) {
    int differ = 0;
    for (int y = 0; y < a.image.height(); ++y) {
        for (int x = 0; x < a.image.width(); ++x) {
            const size_t at = static_cast<size_t>(y * a.image.width() + x);
            if (a.ink[at] != b.ink[at] || (a.ink[at] && Apart(a.image.pixel(x, y), b.image.pixel(x, y))))
                ++differ;
        }
    }
    return differ;
}

// The ink of picture a that b lacks (no ink, or ink of another colour, at the same place), or all of a's
// ink when there is no b. The button's dark bottom and right edges are left out: every picture has them.
int OwnInk(const Picture& a, const Picture* b) {
    const int w = a.image.width(), h = a.image.height();
    int own = 0;
    for (int y = 0; y < h - 1; ++y) {
        for (int x = 0; x < w - 1; ++x) {
            const size_t at = static_cast<size_t>(y * w + x);
            const bool lacking = !b || !b->ink[at] || Apart(a.image.pixel(x, y), b->image.pixel(x, y));
            own += a.ink[at] && lacking ? 1 : 0;
        }
    }
    return own;
}

// How unlike two pictures of one size look: the share of all their ink that is their own. A plus against
// a minus, or a needle at another angle on the same dial, leaves most of the ink shared.
double Unlikeness(const Picture& a, const Picture& b) {
    return static_cast<double>(OwnInk(a, &b) + OwnInk(b, &a)) /
           std::max(1, OwnInk(a, nullptr) + OwnInk(b, nullptr));
}

// A picture's outlines: at each pixel the largest step of any colour channel to its right neighbour (the
// upright strokes) and, apart, to its lower neighbour (the level ones), so that a chart in red and the
// same chart in gold have one outline; each averaged over the pixel's 3 x 3 neighbourhood, so that a line
// a pixel off still meets it. A step too small to see as a line (a soft glow) counts for nothing.
struct Outline {
    int width = 0;
    int height = 0;
    std::vector<double> upright;
    std::vector<double> level;
};

int Step(QRgb a, QRgb b) {
    const int step = std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    return step > InkStep ? step : 0;
}

std::vector<double> Blurred(const std::vector<double>& steps, int w, int h) {
    std::vector<double> blurred(steps.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            int n = 0;
            for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1); ++v) {
                for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1); ++u) {
                    sum += steps[static_cast<size_t>(v * w + u)];
                    ++n;
                }
            }
            blurred[static_cast<size_t>(y * w + x)] = sum / n;
        }
    }
    return blurred;
}

Outline Outlines(const QImage& image) {
    const int w = image.width(), h = image.height();
    std::vector<double> upright(static_cast<size_t>(w * h), 0), level(upright.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb here = image.pixel(x, y);
            const size_t at = static_cast<size_t>(y * w + x);
            upright[at] = x + 1 < w ? Step(here, image.pixel(x + 1, y)) : 0;
            level[at] = y + 1 < h ? Step(here, image.pixel(x, y + 1)) : 0;
        }
    }
    return {w, h, Blurred(upright, w, h), Blurred(level, w, h)};
}

// The correlation of outline a, its top left at (left, top) in b, with the part of b it covers; -1 when
// less than four fifths of a lies inside b or either part is blank.
double Correlation(const Outline& a, const Outline& b, int left, int top) {
    const int x0 = std::max(0, -left), x1 = std::min(a.width, b.width - left);
    const int y0 = std::max(0, -top), y1 = std::min(a.height, b.height - top);
    const int n = std::max(0, x1 - x0) * std::max(0, y1 - y0);
    if (n * 5 < a.width * a.height * 4)
        return -1;
    double sumA = 0, sumB = 0;
    const auto each = [&](auto&& f) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t i = static_cast<size_t>(y * a.width + x);
                const size_t j = static_cast<size_t>((y + top) * b.width + x + left);
                f(a.upright[i], b.upright[j]);
                f(a.level[i], b.level[j]);
            }
        }
    };
    each([&](double p, double q) {
        sumA += p;
        sumB += q;
    });
    const double meanA = sumA / (2 * n), meanB = sumB / (2 * n);
    double ab = 0, aa = 0, bb = 0;
    each([&](double p, double q) {
        ab += (p - meanA) * (q - meanB);
        aa += (p - meanA) * (p - meanA);
        bb += (q - meanB) * (q - meanB);
    });
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : -1;
}

// How far the outlines of picture a, at any of the shape scales and moved by up to ShapeShift pixels
// either way from the centre, follow those of b.
double Follows(const QImage& a, const Outline& b) {
    double best = -1;
    for (const double scale : ShapeScales) {
        const int side = static_cast<int>(std::lround(a.width() * scale));
        const Outline outline = Outlines(
            scale == 1.0 ? a : a.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const int corner = (b.width - side) / 2;
        for (int dy = -ShapeShift; dy <= ShapeShift; ++dy)
            for (int dx = -ShapeShift; dx <= ShapeShift; ++dx)
                best = std::max(best, Correlation(outline, b, corner + dx, corner + dy));
    }
    return best;
}

// A picture as a person takes it in at a glance: its inside without the button's dark bottom and right
// edges, at the smallest drawn size, whatever size it is drawn at.
QImage Glance(const Picture& picture) {
    const QImage inside = picture.image.copy(0, 0, picture.image.width() - 1, picture.image.height() - 1);
    return inside.width() == ShapeSide && inside.height() == ShapeSide
               ? inside
               : inside.scaled(ShapeSide, ShapeSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// How much two pictures of one size share one shape, whatever its colours: the best of the two ways round,
// with the first turned by quarters (a can standing up and a battery on its side are one container).
double ShapeLikeness(const Picture& a, const Picture& b) {
    const QImage first = Glance(a), second = Glance(b);
    const Outline secondOutline = Outlines(second);
    double best = -1;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QImage turned = first.transformed(QTransform().rotate(90 * quarter));
        best = std::max({best, Follows(turned, secondOutline), Follows(second, Outlines(turned))});
    }
    return best;
}

TEST(ToolBarPictures, EveryButtonHasInkAndNoTwoButtonsOfABarShareAPicture) {
    for (const Bar& bar : Bars()) {
        SCOPED_TRACE(bar.name);
        const QImage strip(
            QString::fromStdString(std::string(QX_MEDIA_RES) + "/" + std::to_string(bar.resource) + ".bmp"));
        ASSERT_FALSE(strip.isNull());
        ASSERT_EQ(strip.width(), static_cast<int>(bar.ids.size()) * bar.size);
        const std::vector<Picture> pictures = Pictures(bar, strip);
        for (const Picture& picture : pictures) {
            // A thirtieth of the inside: a shape or a word, not a dot or a stray line.
            const int area = picture.image.width() * picture.image.height();
            EXPECT_GE(picture.inked * 30, area) << "command " << picture.id;
        }
        for (size_t i = 0; i < pictures.size(); ++i) {
            for (size_t j = i + 1; j < pictures.size(); ++j) {
                const Picture& a = pictures[i];
                const Picture& b = pictures[j];
                if (a.image.size() != b.image.size())
                    continue;
                // At least a fortieth of the inside: the bar of a plus against a minus.
                const int area = a.image.width() * a.image.height();
                EXPECT_GE(Differences(a, b) * 40, area) << "commands " << a.id << " and " << b.id;
                EXPECT_GE(Unlikeness(a, b), MinUnlikeness) << "commands " << a.id << " and " << b.id;
            }
        }
    }
}

// Pictures that people took for one another: three kinds of organisation, two of running low, two of
// crowded counters. Each pair is held to the bar's measure wherever the two show at one size, on one
// bar or on two, whichever bars they move to; and, since the colour of one motif can change while the
// motif stays, the two must not share one shape.
TEST(ToolBarPictures, PicturesOnceTakenForOneAnotherStayApart) {
    const std::pair<int, int> confused[] = {
        {1009, 1010}, {1009, 813}, {1010, 813}, {1011, 1012}, {1022, 1016}};
    std::map<int, std::map<int, Picture>> bySize; // size -> command -> its picture at that size
    for (const Bar& bar : Bars()) {
        if (bar.name.find("editor") != std::string::npos)
            continue; // the editors' commands are other commands under the same numbers
        const QImage strip(
            QString::fromStdString(std::string(QX_MEDIA_RES) + "/" + std::to_string(bar.resource) + ".bmp"));
        ASSERT_FALSE(strip.isNull()) << bar.name;
        for (Picture& picture : Pictures(bar, strip))
            bySize[bar.size].emplace(picture.id, std::move(picture));
    }
    for (const auto& [a, b] : confused) {
        int compared = 0;
        for (const auto& [size, pictures] : bySize) {
            const auto first = pictures.find(a);
            const auto second = pictures.find(b);
            if (first == pictures.end() || second == pictures.end() ||
                first->second.image.size() != second->second.image.size())
                continue;
            ++compared;
            EXPECT_GE(Unlikeness(first->second, second->second), MinUnlikeness)
                << "commands " << a << " and " << b << " at " << size << " pixels";
            EXPECT_LT(ShapeLikeness(first->second, second->second), MaxShapeLikeness)
                << "commands " << a << " and " << b << " share one shape at " << size << " pixels";
        }
        EXPECT_GT(compared, 0) << "commands " << a << " and " << b << " are on no bar together";
    }
}

} // namespace
