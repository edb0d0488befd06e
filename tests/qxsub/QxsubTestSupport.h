#pragma once
// What the submap editor's tests share: the scenario editor's home folder of the demo title (its game,
// its Scenarios and Data) entered for the test with scripted questions, a submap editor window shown
// there, and the labels a sub-map gives the game compared with those the editor shows.
#include "CountingStreamBuffer.h"
#include "EditTestSupport.h"
#include "Map.h"
#include "MapEdit.h"
#include "MessageBox.h"
#include "NestedRefusals.h"
#include "qxsub/MainWindow.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace qxsubtest {

using edittest::Settle;

// The labels of a list in one order, whatever order the list holds them in.
inline std::vector<MapLabel> Sorted(const List<MapLabel>& labels) {
    std::vector<MapLabel> sorted;
    for (const ListNode<MapLabel>* node = labels.head; node; node = node->next)
        sorted.push_back(node->value);
    std::sort(sorted.begin(), sorted.end(), [](const MapLabel& a, const MapLabel& b) {
        return std::make_tuple(std::string(a.text.c_str()), a.x, a.y, a.size, a.alignment, a.colour) <
               std::make_tuple(std::string(b.text.c_str()), b.x, b.y, b.size, b.alignment, b.colour);
    });
    return sorted;
}

inline std::string Describe(const std::vector<MapLabel>& labels) {
    std::ostringstream out;
    for (const MapLabel& label : labels)
        label.Write(out);
    return out.str();
}

// The labels the editor shows inside the rectangle, moved to the sub-map's own positions.
inline std::vector<MapLabel> ShownInside(const Map& map, int x, int y, int width, int height) {
    List<MapLabel> inside;
    for (const ListNode<MapLabel>* node = map.labels.head; node; node = node->next) {
        const MapLabel& label = node->value;
        if (label.x >= x && label.x < x + width && label.y >= y && label.y < y + height) {
            MapLabel moved = label;
            moved.x -= x;
            moved.y -= y;
            ListAppend(inside, moved);
        }
    }
    std::vector<MapLabel> sorted = Sorted(inside);
    ListFreeAll(inside);
    return sorted;
}

// Each label of one list is one of the other's (within the tolerance), in the same count.
inline bool SameLabels(const std::vector<MapLabel>& a, const std::vector<MapLabel>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].SameAs(b[i]))
            return false;
    return true;
}

// A sub-map file as the game reads it (Map::ReadSub through Map::Read).
inline std::unique_ptr<Map> GameMap(const std::string& text) {
    auto map = std::make_unique<Map>();
    std::istringstream in(text);
    qx::_data_error = false;
    if (!map->Read(in))
        return nullptr;
    return map;
}

// The sub-maps whose base map does not read, each written under the home folder as "Scenarios/Sub" and
// its base map's name, with the files its row needs: the rows every program refuses alike, and the demo
// map cut after its 300th line, as a damaged base map is met.
inline std::vector<test_support::SubmapBaseRefusal> WrittenBaseRefusals(const std::string& home) {
    std::vector<test_support::SubmapBaseRefusal> rows = test_support::SubmapBaseRefusals();
    std::istringstream demo(test_support::ReadText(home + "/Scenarios/Valcresse.map"));
    std::string cut;
    std::string line;
    for (int read = 0; read < 300 && std::getline(demo, line); ++read)
        cut += line + "\n";
    rows.push_back({"whose base map is the demo map cut short",
                    "Bad.map",
                    {{"Scenarios/Bad.map", cut}},
                    "$/Scenarios/Bad.map could not be read.\nAt or before line 300: the file ends before the "
                    "map is complete: it was cut short."});
    for (const test_support::SubmapBaseRefusal& row : rows) {
        for (const auto& [path, text] : row.files)
            test_support::WriteText(home + "/" + path, text);
        test_support::WriteText(home + "/Scenarios/Sub" + row.base, test_support::SubmapNaming(row.base));
    }
    return rows;
}

class WindowFixture : public edittest::HomeFixture {
protected:
    void TearDown() override {
        if (window)
            window->SetModified(false);
        window.reset();
        HomeFixture::TearDown();
    }
    // A shown window; answers for its first paint's questions are queued before.
    void Start(std::string startupFile = {}) {
        window = std::make_unique<qxsub::MainWindow>(std::move(startupFile));
        window->resize(1000, 760);
        window->show();
        Settle();
    }
    // A new sub-map on the demo map, made by opening the full map and answering OK.
    void StartOnDemoMap() {
        ui.AnswerBox(IDOK);
        Start("Scenarios/Valcresse.map");
        ASSERT_EQ(window->Sub().width, 60) << ErrorLog();
    }
    // A click of a button on a hex's centre, at the window point the map pixel shows at.
    void Click(bool left, int x, int y, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        MapEdit& view = *window->View();
        ClickPixel(left, QPoint(view.HexCentreX(x, y), view.HexCentreY(x, y)), keys);
    }
    void ClickPixel(bool left, QPoint mapPixel, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        MapEdit& view = *window->View();
        const QPoint at = mapPixel - QPoint(view.ScrollPixelX(), view.ScrollPixelY());
        if (left)
            view.OnLButtonDown(keys, at);
        else
            view.OnRButtonDown(keys, at);
    }
    // The map pixel of a label point.
    QPoint LabelPixel(double x, double y) const {
        return QPoint(window->View()->LabelPixelX(x), window->View()->LabelPixelY(x, y));
    }

    std::unique_ptr<qxsub::MainWindow> window;
};

} // namespace qxsubtest
