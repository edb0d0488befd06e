// The lines and texts over the ground: grid, contours, area lines, per-hex numbers, wire marks, the
// link graph, labels with the compass, and the hex message; read back from pictures drawn on black.
#include "Auxiliary.h"
#include "HomeFolder.h"
#include "MediaLayout.h"
#include "PictureProbe.h"
#include "ViewTestSupport.h"

#include <QPainter>
#include <string>

namespace {

using picture::Black;
using picture::Count;
using picture::Extent;

constexpr QRgb Blue = 0x0000ff;
constexpr QRgb White = 0xffffff;
constexpr QRgb Grid = 0x636363;
constexpr QRgb Contour = 0x734a00;
constexpr QRgb Area = 0xffff00;
constexpr QRgb Link = 0x00ffff;

using test_support::HomeFolder;

// Marks hexes of the link graph as held by a side.
class SideView : public viewtest::TestView {
public:
    using TestView::TestView;
    int HexValue(int x, int y) const override { return x == sideX && y == sideY ? 1 : -1; }
    int sideX = -1;
    int sideY = -1;
};

class OverlayFixture : public viewtest::ViewFixture {
protected:
    void SetUp() override {
        MakeMap(40, 30);
        view->resize(240, 200);
        picture::ShowAndWait(*view);
    }
    QImage WholeMap() const { return Black(view->MapPixelWidth(), view->MapPixelHeight()); }
    // Draws with the painter's origin at the map's corner.
    template <class Draw> QImage Drawn(Draw draw) {
        QImage image = WholeMap();
        QPainter dc(&image);
        draw(dc);
        return image;
    }
    void AddLabel(double x, double y, int size, int alignment, int colour, const char* text) {
        MapLabel label;
        label.x = x;
        label.y = y;
        label.size = size;
        label.alignment = alignment;
        label.colour = colour;
        label.text = text;
        ListAppend(engine.labels, label);
    }
    QRect LabelArea(double x, double y) const {
        const int px = view->LabelPixelX(x);
        const int py = view->LabelPixelY(x, y);
        return QRect(px - 60, py - 40, 120, 60);
    }
    QPoint Centre(int x, int y) const { return QPoint(view->HexCentreX(x, y), view->HexCentreY(x, y)); }
    QRect Around(QPoint point, int r = 3) const {
        return QRect(point - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
    }
    QRect WholeRect() const { return QRect(0, 0, view->MapPixelWidth(), view->MapPixelHeight()); }
};

TEST_F(OverlayFixture, LabelsAreDrawnWithinTwoWindowsOfTheViewOnlyUnlessTheWholeMapIsAsked) {
    const int w = view->viewport()->width();
    // Column pitch 26: a label point at 26 x + 13 pixels.
    const double near = (2.0 * w - 100 - 13) / 26;
    const double far = (2.0 * w + 150 - 13) / 26;
    AddLabel(near, 5.0, 1, 1, 1, "Near");
    AddLabel(far, 5.0, 1, 1, 1, "Far");
    const QImage window = Drawn([&](QPainter& dc) { view->DrawLabels(dc, false); });
    EXPECT_GT(Count(window, Blue, LabelArea(near, 5.0)), 20);
    EXPECT_EQ(Count(window, Blue, LabelArea(far, 5.0)), 0);
    const QImage whole = Drawn([&](QPainter& dc) { view->DrawLabels(dc, true); });
    EXPECT_GT(Count(whole, Blue, LabelArea(far, 5.0)), 20);
    // Scrolled on, the far label comes within reach.
    view->SetHorizontalRange(view->ColumnPitch(), 39);
    view->ScrollTo(10, 0);
    const QImage scrolled = Drawn([&](QPainter& dc) { view->DrawLabels(dc, false); });
    EXPECT_GT(Count(scrolled, Blue, LabelArea(far, 5.0)), 20);
}

// In the zoom-out modes the smallest labels go and the others take the next smaller face.
TEST_F(OverlayFixture, ZoomedOutLabelsDropTheSmallestSizeAndShrinkTheRest) {
    const auto extentOf = [&](int mode, int size) {
        ListFreeAll(engine.labels);
        AddLabel(5.0, 5.0, size, 1, 1, "Valcresse");
        view->SetMode(mode);
        const QImage image = Drawn([&](QPainter& dc) { view->DrawLabels(dc, true); });
        return Extent(image, Blue);
    };
    EXPECT_TRUE(extentOf(0, 0).isNull());
    EXPECT_TRUE(extentOf(3, 0).isNull());
    EXPECT_FALSE(extentOf(1, 0).isNull());
    const QRect size3In0 = extentOf(0, 3);
    const QRect size2In1 = extentOf(1, 2);
    const QRect size3In1 = extentOf(1, 3);
    EXPECT_EQ(size3In0.size(), size2In1.size());
    EXPECT_GT(size3In1.width(), size2In1.width());
    // Label mode 2 shows sizes 2 and 3 only.
    view->SetLabelMode(2, false);
    EXPECT_TRUE(extentOf(1, 1).isNull());
    EXPECT_FALSE(extentOf(1, 2).isNull());
}

// The plus sign marks the labelled point: a left label starts at it, a right one ends at it.
TEST_F(OverlayFixture, LabelsAlignOnTheirPointWithThePlusSignTowardsIt) {
    const struct {
        int alignment;
        double x;
    } cases[] = {{0, 0.0}, {1, 10.0}, {2, 20.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        ListFreeAll(engine.labels);
        AddLabel(c.x, 8.0, 1, c.alignment, 1, "Mont Arbois");
        const QImage image = Drawn([&](QPainter& dc) { view->DrawLabels(dc, true); });
        const QRect extent = Extent(image, Blue, LabelArea(c.x, 8.0).adjusted(-200, 0, 200, 0));
        ASSERT_FALSE(extent.isNull());
        const int px = view->LabelPixelX(c.x);
        if (c.alignment == 0) {
            EXPECT_GE(extent.left(), px - 1);
            EXPECT_LE(extent.left(), px + 4);
        } else if (c.alignment == 2) {
            EXPECT_LE(extent.right(), px);
            EXPECT_GE(extent.right(), px - 5);
        } else {
            EXPECT_NEAR(extent.center().x(), px, 3);
        }
    }
    // The halo lies white around the text; the boxed style draws a box instead.
    const QRect area = LabelArea(10.0, 8.0);
    ListFreeAll(engine.labels);
    AddLabel(10.0, 8.0, 1, 1, 1, "Mont Arbois");
    const QImage halo = Drawn([&](QPainter& dc) { view->DrawLabels(dc, true); });
    view->SetAltLabelStyle(false);
    const QImage boxed = Drawn([&](QPainter& dc) { view->DrawLabels(dc, true); });
    EXPECT_GT(Count(boxed, White, area), 2 * Count(halo, White, area));
}

// The compass stands at the anchor in view mode 1; its names turn with the map.
TEST_F(OverlayFixture, CompassShowsTheDirectionNamesOfTheMapsOrientation) {
    HomeFolder home(std::string(QX_MEDIA_PROBE) + "/default");
    view->LoadSymbolSheets();
    view->SetLabelMode(1, false);
    ASSERT_EQ(view->LabelAnchor(), QPoint(1, 1));
    const QPoint anchor = Centre(1, 1);
    const auto boxWidth = [&](int x, int y) {
        const QImage image = Drawn([&](QPainter& dc) { view->DrawCompass(dc); });
        const QPoint at = Centre(x, y);
        return picture::LongestRun(image, White, QRect(at.x() - 20, at.y() - 14, 40, 14));
    };
    const QImage image = Drawn([&](QPainter& dc) { view->DrawCompass(dc); });
    const media::ProbeCode code = media::DecodeProbe(image.pixel(anchor) & 0xffffffu);
    EXPECT_EQ(code.sheet, 11); // the large symbol sheet
    EXPECT_EQ(code.column, 0);
    EXPECT_EQ(code.row, 2);
    // Orientation 0 names Up "N" and Up Right "NE"; turned once, Up is "NE".
    const int n = boxWidth(1, 0);
    const int ne = boxWidth(2, 0);
    EXPECT_GT(n, 4);
    EXPECT_GT(ne, n);
    engine.orientation = 1;
    EXPECT_EQ(boxWidth(1, 0), ne);
    // Not in other modes, nor with the anchor off the map.
    view->SetMode(2);
    EXPECT_EQ(Count(Drawn([&](QPainter& dc) { view->DrawCompass(dc); }), White), 0);
    view->SetMode(1);
    engine.Resize(2, 1);
    EXPECT_EQ(Count(Drawn([&](QPainter& dc) { view->DrawCompass(dc); }), White), 0);
}

// At the map's top left corner the names above and left of the anchor would stand partly off the map:
// the rose moves in until every box is whole.
TEST_F(OverlayFixture, TheCompassStaysOnTheMap) {
    HomeFolder home(std::string(QX_MEDIA_PROBE) + "/default");
    view->LoadSymbolSheets();
    view->SetLabelMode(1, false);
    ASSERT_EQ(view->LabelAnchor(), QPoint(1, 1));
    constexpr int Margin = 40;
    const QImage map = WholeMap();
    QImage image(map.width() + 2 * Margin, map.height() + 2 * Margin, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter dc(&image);
        dc.translate(Margin, Margin);
        view->DrawCompass(dc);
    }
    const QRect onMap(Margin, Margin, map.width(), map.height());
    EXPECT_GT(Count(image, White, onMap), 0);
    EXPECT_EQ(Count(image, White), Count(image, White, onMap));
}

TEST_F(OverlayFixture, TheMessageColourFollowsItsLastLetter) {
    const struct {
        const char* text;
        QRgb colour;
    } cases[] = {
        {"Demolition Triggered B", 0xff0000}, {"Bridge D", 0xffff00}, {"Demolition not Triggered", White}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        view->SetMessage(c.text, 6, 5);
        const QImage image = Drawn([&](QPainter& dc) { view->DrawHexMessage(dc); });
        EXPECT_GT(Count(image, c.colour, Around(Centre(6, 5), 90)), 10);
        for (QRgb other : {QRgb(0xff0000), QRgb(0xffff00), White}) {
            if (other != c.colour) {
                EXPECT_EQ(Count(image, other), 0);
            }
        }
    }
    // Nothing without a text or a hex; a message at the left edge starts at the map's edge.
    view->SetMessage("", 6, 5);
    EXPECT_EQ(Count(Drawn([&](QPainter& dc) { view->DrawHexMessage(dc); }), White), 0);
    view->SetMessage("Far", -1, 5);
    EXPECT_EQ(Count(Drawn([&](QPainter& dc) { view->DrawHexMessage(dc); }), White), 0);
    view->SetMessage("Demolition not Triggered at the western edge", 0, 5);
    const QRect extent = Extent(Drawn([&](QPainter& dc) { view->DrawHexMessage(dc); }), White);
    ASSERT_FALSE(extent.isNull());
    EXPECT_LE(extent.left(), 3);
    EXPECT_GT(extent.width(), 2 * view->HexCentreX(0, 5));
}

TEST_F(OverlayFixture, ElevationsAndCoordinatesWriteAtEveryHexCentreWhenOn) {
    const QRect rect(100, 100, 200, 150);
    const auto texts = [&] {
        return Drawn([&](QPainter& dc) {
            view->DrawElevations(dc, rect);
            view->DrawCoordinates(dc, rect);
        });
    };
    EXPECT_EQ(Count(texts(), White), 0);
    view->SetElevations(true);
    const QImage levels = texts();
    // Level 0 shows as "0", in every hex of the rectangle.
    EXPECT_GT(Count(levels, White, Around(Centre(6, 5), 6)), 3);
    view->ToggleCoordinates();
    const QImage coordinates = texts();
    EXPECT_GT(Count(coordinates, White, Around(Centre(6, 5), 12)),
              Count(levels, White, Around(Centre(6, 5), 12)));
}

TEST_F(OverlayFixture, DisplaysThatShareTheHexCentreExcludeEachOther) {
    view->SetElevations(true);
    EXPECT_TRUE(view->ShowsElevations());
    view->ToggleCoordinates();
    EXPECT_TRUE(view->ShowsCoordinates());
    EXPECT_FALSE(view->ShowsElevations());
    view->SetElevations(true);
    EXPECT_FALSE(view->ShowsCoordinates());
    view->SetCombatModifiers(true);
    EXPECT_FALSE(view->ShowsElevations());
    EXPECT_FALSE(view->ShowsCoordinates());
    EXPECT_TRUE(view->ShowsCombatModifiers());
    view->ToggleCoordinates();
    EXPECT_FALSE(view->ShowsCombatModifiers());
    view->ToggleCoordinates();
    EXPECT_FALSE(view->ShowsCoordinates());
}

// Each hex draws its upper sides with the grid pen; the lowest row adds its bottom.
TEST_F(OverlayFixture, OutlinesDrawTheGridOnlyWhenOn) {
    const QImage grid = Drawn([&](QPainter& dc) { view->DrawOutlines(dc, WholeRect()); });
    const QPoint top = Centre(6, 5) - QPoint(0, view->HalfRowPitch());
    EXPECT_GT(Count(grid, Grid, Around(top, 1)), 0);
    EXPECT_EQ(Count(grid, Grid, Around(Centre(6, 5), 4)), 0);
    const QPoint bottom = Centre(6, 29) + QPoint(0, view->HalfRowPitch());
    EXPECT_GT(Count(grid, Grid, Around(bottom, 1)), 0);
    view->SetHexOutlines(false);
    EXPECT_EQ(Count(Drawn([&](QPainter& dc) { view->DrawOutlines(dc, WholeRect()); }), Grid), 0);
}

// The 2D grid drawn from the stamp is the grid of the polylines, pixel for pixel, under the redraw's
// translation and clip and over hills, at the map's edges included.
TEST_F(OverlayFixture, TheGridStampDrawsExactlyThePolylines) {
    MakeMap(12, 10);
    SetLevel(4, 4, 3);
    SetLevel(5, 4, 1);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        const QRect rect(7, 5, view->MapPixelWidth() - 20, view->MapPixelHeight() - 9);
        const auto draw = [&](bool polylines) {
            QImage image = WholeMap();
            QPainter dc(&image);
            dc.setClipRect(QRect(3, 2, image.width() - 30, image.height() - 20));
            dc.translate(-7, -5);
            if (!polylines) {
                view->DrawOutlines(dc, rect);
                return image;
            }
            dc.setPen(QPen(QColor(99, 99, 99), 1));
            int x0 = 0;
            int y0 = 0;
            int columns = 0;
            int rows = 0;
            view->HexRangeOfRect(rect.left(), rect.top(), rect.width(), rect.height(), x0, y0, columns, rows);
            for (int x = x0; x < x0 + columns; ++x)
                for (int y = y0; y < y0 + rows; ++y) {
                    QPoint points[9];
                    bool flags[9] = {};
                    dc.drawPolyline(points, view->ContourOutline(points, flags, x, y));
                    bool lower = false;
                    if (view->BottomEdge(points, lower, x, y))
                        dc.drawLine(points[0], points[1]);
                }
            return image;
        };
        const QImage stamped = draw(false);
        EXPECT_GT(Count(stamped, Grid), 100);
        EXPECT_TRUE(stamped == draw(true));
    }
}

// A raised hex: in 2D a contour on all six sides; in 3D on the sides it falls off only.
TEST_F(OverlayFixture, ContoursFollowTheOutlinesFlags) {
    SetLevel(6, 5, 2);
    view->SetContours(true, false);
    const auto sides = [&](const QImage& image) {
        QPoint points[7];
        view->HexagonPoints(points, 6, 5);
        int drawn = 0;
        for (int k = 0; k < 6; ++k)
            drawn += Count(image, Contour, Around((points[k] + points[k + 1]) / 2, 1)) > 0;
        return drawn;
    };
    const QImage flat = Drawn([&](QPainter& dc) { view->DrawContours(dc, WholeRect()); });
    EXPECT_EQ(sides(flat), 6);
    // No contour between two level hexes.
    const QPoint between = Centre(10, 10) - QPoint(0, view->HalfRowPitch());
    EXPECT_EQ(Count(flat, Contour, Around(between, 2)), 0);
    view->SetMode(4);
    const QImage raised = Drawn([&](QPainter& dc) { view->DrawContours(dc, WholeRect()); });
    EXPECT_GT(Count(raised, Contour), 0);
    // In 3D the lowered neighbours' sides carry no line of theirs: the count is the raised hex's.
    SetLevel(6, 5, 0);
    EXPECT_EQ(Count(Drawn([&](QPainter& dc) { view->DrawContours(dc, WholeRect()); }), Contour), 0);
    view->SetContours(false, false);
    SetLevel(6, 5, 2);
    EXPECT_EQ(Count(Drawn([&](QPainter& dc) { view->DrawContours(dc, WholeRect()); }), Contour), 0);
}

// Contours over rolling ground show the very pixels of their lines drawn one by one, in every mode.
TEST_F(OverlayFixture, ContoursShowTheirLinesDrawnOneByOne) {
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 30; ++y)
            SetLevel(x, y, (x * 7 + y * 3) % 5 == 0 ? 2 : (x + 2 * y) % 4);
    view->SetContours(true, false);
    for (const int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        const QImage contours = Drawn([&](QPainter& dc) { view->DrawContours(dc, WholeRect()); });
        const QImage oneByOne = Drawn([&](QPainter& dc) {
            dc.setPen(QPen(QColor(Contour), 2));
            for (int x = 0; x < 40; ++x)
                for (int y = 0; y < 30; ++y) {
                    QPoint points[9];
                    bool flags[9] = {};
                    const int count = view->ContourOutline(points, flags, x, y);
                    for (int k = 0; k + 1 < count; ++k)
                        if (flags[k])
                            dc.drawLine(points[k], points[k + 1]);
                    bool lower = false;
                    if (view->BottomEdge(points, lower, x, y) && lower)
                        dc.drawLine(points[0], points[1]);
                }
        });
        EXPECT_GT(Count(contours, Contour), 100);
        EXPECT_TRUE(contours == oneByOne);
    }
}

TEST_F(OverlayFixture, AreaLinesSeparateAreaLetters) {
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 30; ++y)
            engine.letters(x, y) = 0;
    engine.letters(6, 5) = 1;
    view->SetAreas(true);
    const QImage image = Drawn([&](QPainter& dc) { view->DrawAreaLines(dc, WholeRect()); });
    QPoint points[7];
    view->HexagonPoints(points, 6, 5);
    for (int k = 0; k < 6; ++k)
        EXPECT_GT(Count(image, Area, Around((points[k] + points[k + 1]) / 2, 1)), 0) << k;
    EXPECT_EQ(Count(image, Area, Around(Centre(12, 12) - QPoint(0, view->HalfRowPitch()), 2)), 0);
}

TEST_F(OverlayFixture, LinkGraphReachesLinksOutsideTheRectangleAndMarksSides) {
    auto sided = std::make_unique<SideView>(&engine);
    engine.linkMarks(2, 2) = 1;
    engine.links(2, 2).push_back({30, 20});
    engine.linkMarks(30, 20) = 1;
    sided->sideX = 30;
    sided->sideY = 20;
    const auto draw = [&] {
        QImage image = WholeMap();
        QPainter dc(&image);
        sided->DrawLinkGraph(dc);
        return image;
    };
    EXPECT_EQ(Count(draw(), Link), 0);
    sided->SetLinkGraph(true);
    const QImage image = draw();
    const QPoint middle = (Centre(2, 2) + Centre(30, 20)) / 2;
    EXPECT_GT(Count(image, Link, Around(middle, 3)), 0);
    // The marked hex of side 1 is ringed red, the other in the link colour.
    const QPoint ring = Centre(30, 20) + QPoint(view->HalfColumnPitch(), 0);
    EXPECT_GT(Count(image, 0xff0000, Around(ring, 3)), 0);
    EXPECT_GT(Count(image, Link, Around(Centre(2, 2) - QPoint(view->HalfColumnPitch(), 0), 3)), 0);
}

TEST_F(OverlayFixture, WireMarksShowWiredBridgesOnTheHexAndItsUpperSides) {
    engine.SetHexFlag(6, 5, HexBridgeWired);
    engine.SetWiredBridge(10, 5, DirectionSet(DirectionSet::Up));
    const auto draw = [&] { return Drawn([&](QPainter& dc) { view->DrawWireMarks(dc, WholeRect()); }); };
    EXPECT_EQ(Count(draw(), White), 0);
    view->SetWireMarks(true);
    const QImage image = draw();
    EXPECT_GT(Count(image, White, Around(Centre(6, 5), 10)), 5);
    EXPECT_GT(Count(image, White, Around(Centre(10, 5) - QPoint(0, view->HalfRowPitch()), 10)), 3);
    EXPECT_EQ(Count(image, White, Around(Centre(14, 5), 10)), 0);
}

TEST_F(OverlayFixture, HexFramesAreThinnerInTheZoomOutMode) {
    const auto gold = [&](bool light) {
        const QImage image = Drawn([&](QPainter& dc) { view->DrawHexFrame(dc, 6, 5, light); });
        return std::pair(Count(image, 0xffd700), Count(image, 0xf4efef));
    };
    const auto [thick, none] = gold(false);
    EXPECT_GT(thick, 0);
    EXPECT_EQ(none, 0);
    EXPECT_GT(gold(true).second, 0);
    view->SetMode(0);
    const int thin = gold(false).first;
    EXPECT_GT(thin, 0);
    EXPECT_LT(thin * 2, thick); // half the size and half the width
}

} // namespace

// Labels drawn again from their shaped texts, after the mode and style changed under them, give the
// pixels of a view drawing them the first time, and a redraw of a rectangle cutting a label gives
// those of the whole drawing under that clip.
TEST_F(OverlayFixture, ShapedLabelsDrawAsTheFirstDrawingAfterModeAndStyleChanges) {
    AddLabel(6.0, 6.0, 1, 1, 1, "Mont Arbois");
    AddLabel(9.0, 9.0, 2, 0, 2, "Valcresse");
    AddLabel(12.0, 7.0, 3, 2, 0, "Bois Noir");
    const QRect cut = LabelArea(9.0, 9.0).adjusted(40, 10, 0, 0);
    for (const int mode : {1, 0, 2, 3}) {
        for (const bool alt : {true, false}) {
            view->SetViewModeAt(mode, 10, 10);
            view->SetAltLabelStyle(alt);
            const QImage first = Drawn([&](QPainter& dc) { view->DrawLabels(dc, true); });
            viewtest::TestView fresh(&engine);
            fresh.SetViewModeAt(mode, 10, 10);
            fresh.SetAltLabelStyle(alt);
            QImage reference = WholeMap();
            QPainter onReference(&reference);
            fresh.DrawLabels(onReference, true);
            onReference.end();
            EXPECT_EQ(first, reference) << "mode " << mode << " alt " << alt;
            EXPECT_EQ(Drawn([&](QPainter& dc) { view->DrawLabels(dc, true); }), reference);
            const QImage part = Drawn([&](QPainter& dc) {
                dc.setClipRect(cut);
                view->DrawLabelsOver(dc, cut);
            });
            EXPECT_EQ(part, Drawn([&](QPainter& dc) {
                          dc.setClipRect(cut);
                          fresh.DrawLabels(dc, true);
                      }))
                << "mode " << mode;
        }
    }
}
