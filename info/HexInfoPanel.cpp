// The panel's life: creation and its pictures, the shown hex and its hidden selection, the unit pictures
// and the list of those that are missing, and the mouse and Tab handling.
#include "Auxiliary.h"
#include "Control.h"
#include "Counter.h"
#include "Draw.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "Logging.h"
#include "MediaLayout.h"
#include "UnitItem.h"
#include "xmfc/DibFile.h"
#include "xmfc/MemoryBitmap.h"
#include "xmfc/XCBitmap.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

namespace {

// Where the program keeps a picture: a name in the data's form under the home folder.
std::string DataPath(const std::string& name) {
    return qx::ResolvePath(name);
}

// A null result stands both for an absent file and for a picture that loaded with no width. The
// rest of the panel can therefore test the pointer alone before it uses the picture's sizes.
std::unique_ptr<MemoryBitmap> LoadInfoPicture(const char* file) {
    const std::string path = DataPath(std::string(media::InfoFolder) + "\\" + file);
    if (!FileExists(path.c_str()))
        return nullptr;
    auto picture = std::make_unique<MemoryBitmap>(path.c_str());
    if (picture->Width() == 0)
        return nullptr;
    return picture;
}

// Beyond this length the missing-picture list only says that there are more.
constexpr size_t MissingListLimit = 256;

} // namespace

HexInfo::HexInfo(Control* theEngine, Draw* theView, QWidget* parent)
    : QWidget(parent), engine(theEngine), view(theView) {
    TRACE_OP(1, "HexInfo::HexInfo");
    // Tells Qt that the panel paints all its own pixels, so Qt does not erase the background
    // before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

HexInfo::~HexInfo() = default;

void HexInfo::ClearPictures() {
    TRACE_OP(2, "HexInfo::ClearPictures");
    // The names of missing pictures go together with the cache. LoadNationBitmap consults both,
    // and a name left behind would still be listed after its picture had been found.
    pictures.clear();
    missingPictures = "";
}

void HexInfo::ClearSelection() {
    TRACE_OP(2, "HexInfo::ClearSelection");
    std::fill(listSelected.begin(), listSelected.end(), false);
    Output();
}

void HexInfo::ComputeCapacity() {
    TRACE_OP(2, "HexInfo::ComputeCapacity");
    // The capacity is the number of whole boxes that fit beside the terrain picture, and it stays
    // 0 while either terrain picture is missing. A vertical panel 500 high with a terrain picture
    // of 140 and boxes of 120 holds 360 / 120 = 3; at a height of 499 it holds 2. A panel smaller
    // than the terrain picture gives 0, not a negative count.
    capacity = 0;
    if (!terrainH || !terrainV)
        return;
    if (Vertical() && boxHeight > 0)
        capacity = std::max(0, (height() - terrainV->Height()) / boxHeight);
    else if (!Vertical() && boxWidth > 0)
        capacity = std::max(0, (width() - terrainH->Width()) / boxWidth);
}

// Rebuilds three parallel lists in the order of the engine's stack, so one index names the same
// counter in all of them. The hex must be set first, because the stack is read from hexX and hexY.
// Indices outside the list are ignored and repeated ones do no harm.
void HexInfo::FillUnitList(const std::vector<int>& indices) {
    TRACE_OP(2, "HexInfo::FillUnitList");
    listNames.clear();
    listIds.clear();
    listSelected.clear();
    if (HexForcesShown()) {
        for (const ListNode<Counter>* node = engine->stacks(hexX, hexY).head; node; node = node->next) {
            // A counter without a unit still takes an entry, with an empty name and the id -1.
            // Skipping it would shift the indices of the counters after it.
            listNames.emplace_back(node->value.unit ? node->value.unit->name.c_str() : "");
            listIds.push_back(node->value.unit ? node->value.unit->id : -1);
        }
    }
    listSelected.assign(listNames.size(), false);
    for (const int index : indices) {
        if (index >= 0 && index < ListCount())
            listSelected[static_cast<size_t>(index)] = true;
    }
}

bool HexInfo::HexForcesShown() const {
    // The order of the tests matters: the engine must exist before it is asked, and the hex must
    // be on the map before its forces are looked up.
    return engine && engine->OnMap(hexX, hexY) && engine->ForcesInHex(hexX, hexY);
}

void HexInfo::HoldDrawing() {
    // This is a flag and not a count, so one ReleaseDrawing ends however many holds came before
    // it.
    holding = true;
}

bool HexInfo::IsHidden(const Counter& counter) const {
    return engine->IsAIFogOfWar(counter.Side());
}

// A press on a shift button just marks it as pressed, and the list moves in LeftButtonUp. A press
// on a unit box toggles that unit at once and leaves the other selections as they are.
void HexInfo::LeftButtonDown(int px, int py) {
    TRACE_OP(2, "HexInfo::LeftButtonDown");
    if (HitShiftBack(px, py)) {
        backPressed = true;
        Output();
    } else if (HitShiftForward(px, py)) {
        forwardPressed = true;
        Output();
    } else if (InUnitArea(px, py) && HexForcesShown()) {
        // Past the last box the index is the unit count: a click there hits no unit.
        const int index = Vertical() ? UnitIndexAtY(py) : UnitIndexAtX(px);
        if (index >= 0 && index < ListCount()) {
            listSelected[static_cast<size_t>(index)] = !listSelected[static_cast<size_t>(index)];
            Output();
        }
    }
}

void HexInfo::LeftButtonUp(int px, int py) {
    TRACE_OP(2, "HexInfo::LeftButtonUp");
    if (backPressed) {
        backPressed = false;
        // The list moves if the mouse is released over the button that was pressed, so sliding off
        // the button first cancels the shift. The flag is cleared in both cases, before the panel
        // is redrawn.
        if (HitShiftBack(px, py))
            ShiftBack();
        Output();
    } else if (forwardPressed) {
        forwardPressed = false;
        if (HitShiftForward(px, py))
            ShiftForward();
        Output();
    }
}

// Visits the map, the reinforcements, the scheduled groups, those inside the strategies'
// operations, and the eliminated counters. Units that are not on the map yet thus have their
// pictures loaded, or listed as missing, before they appear.
void HexInfo::LoadAllPictures() {
    TRACE_OP(1, "HexInfo::LoadAllPictures");
    auto loadList = [this](const List<Counter>& list) {
        for (const ListNode<Counter>* node = list.head; node; node = node->next) {
            if (node->value.unit)
                LoadNationBitmap(*node->value.unit);
        }
    };
    if (!engine)
        return;
    for (int x = 0; x < engine->width; ++x) {
        for (int y = 0; y < engine->height; ++y) {
            loadList(engine->stacks(x, y));
            loadList(engine->hexLists(x, y));
        }
    }
    for (const List<Reinforce>& groups : engine->reinforcements) {
        for (const ListNode<Reinforce>* group = groups.head; group; group = group->next)
            loadList(group->value.counters);
    }
    for (const ListNode<Scheduled>* group = engine->scheduled.head; group; group = group->next)
        loadList(group->value.counters);
    for (const ListNode<Strategy>* strategy = engine->strategies.head; strategy; strategy = strategy->next) {
        for (const ListNode<Operation>* operation = strategy->value.operations.head; operation;
             operation = operation->next) {
            for (const ListNode<Scheduled>* group = operation->value.scheduled.head; group;
                 group = group->next)
                loadList(group->value.counters);
        }
    }
    loadList(engine->eliminated);
}

void HexInfo::LoadNationBitmap(const UnitItem& unit) {
    TRACE_OP(4, "HexInfo::LoadNationBitmap");
    const std::string key = std::string(NationKeyword(unit.nation)) + "/" + unit.second.c_str();
    // Units with the same nation and second name share one picture, so the files are searched once
    // for a picture that exists.
    if (pictures.count(key))
        return;
    if (IsSafePictureKey(key)) {
        // The search starts with the full path and tries shorter ones until ShortenPicturePath
        // returns an empty string. The first file that yields a bitmap is stored under the full
        // key, so the next unit of that name finds it without a search. A key refused by
        // IsSafePictureKey opens no file and goes on to the missing list.
        for (CharString candidate = PicturePath(NationKeyword(unit.nation), unit.second.c_str());
             candidate.Length() > 0; candidate = ShortenPicturePath(candidate.c_str())) {
            const std::string path = DataPath(candidate.c_str());
            if (!FileExists(path.c_str()))
                continue;
            auto picture = std::make_unique<XCBitmap>(DibFile(path.c_str()));
            if (picture->IsNull())
                continue;
            pictures[key] = std::move(picture);
            return;
        }
    }
    // Aircraft without a picture are left out of the missing list.
    if (unit.IsAircraft())
        return;
    // The quotes make the search match whole names: "A/Tank" in quotes is not found inside "A/Tank
    // II" in quotes.
    const std::string quoted = "\"" + key + "\"";
    const std::string list = missingPictures.c_str();
    if (list.find(quoted) != std::string::npos)
        return;
    // The length is tested before the name is added, so a list of 250 characters may still grow
    // past 256 by one name. After that a closing note is added once: its final dot shows that it
    // is there, since a name entry ends with a quote.
    if (list.size() < MissingListLimit)
        missingPictures = (list + (list.empty() ? "" : "\n") + quoted).c_str();
    else if (list.back() != '.')
        missingPictures = (list + "\nand others...").c_str();
}

void HexInfo::LoadUnitBoxes(int nation) {
    TRACE_OP(2, "HexInfo::LoadUnitBoxes");
    const std::string folder = std::string(NationKeyword(nation)) + "\\";
    const std::string box = DataPath(folder + media::NationUnitbox);
    if (FileExists(box.c_str())) {
        auto picture = std::make_unique<MemoryBitmap>(box.c_str());
        if (picture->Width() > 0) {
            // A box is half as wide as its picture, so a picture of 240 by 120 gives boxes of 120
            // by 120. The two sizes are shared by all nations and the last picture loaded sets
            // them, so the nations' pictures need equal sizes.
            boxWidth = picture->Width() / 2;
            boxHeight = picture->Height();
            unitBoxes[static_cast<size_t>(nation)] = std::move(picture);
        }
    }
    const std::string back = DataPath(folder + media::NationUnitboxBack);
    if (FileExists(back.c_str())) {
        auto picture = std::make_unique<MemoryBitmap>(back.c_str());
        if (picture->Width() > 0)
            unitBoxBacks[static_cast<size_t>(nation)] = std::move(picture);
    }
}

// Qt sends this event in place of the second press of a double click. Handling it as a press lets
// quick clicks on a shift button or a unit count one by one.
void HexInfo::mouseDoubleClickEvent(QMouseEvent* event) {
    DrawHeld();
    if (event->button() == Qt::LeftButton)
        LeftButtonDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void HexInfo::mousePressEvent(QMouseEvent* event) {
    DrawHeld();
    if (event->button() == Qt::LeftButton)
        LeftButtonDown(event->position().toPoint().x(), event->position().toPoint().y());
    else if (event->button() == Qt::RightButton)
        RightButtonDown();
}

void HexInfo::mouseReleaseEvent(QMouseEvent* event) {
    DrawHeld();
    if (event->button() == Qt::LeftButton)
        LeftButtonUp(event->position().toPoint().x(), event->position().toPoint().y());
    else if (event->button() == Qt::RightButton)
        RightButtonUp();
}

void HexInfo::OnCreate() {
    TRACE_OP(1, "HexInfo::OnCreate");
    terrainH = LoadInfoPicture("TerrainH.bmp");
    terrainV = LoadInfoPicture("TerrainV.bmp");
    blankboxH = LoadInfoPicture("BlankboxH.bmp");
    blankboxV = LoadInfoPicture("BlankboxV.bmp");
    for (int nation = 0; nation < media::NationCount; ++nation)
        LoadUnitBoxes(nation);
    nameBar = LoadInfoPicture("Unitname.bmp");
    const std::string unknown = DataPath(std::string(media::InfoFolder) + "\\Unknown.bmp");
    if (FileExists(unknown.c_str())) {
        unknownPicture = std::make_unique<XCBitmap>(DibFile(unknown.c_str()));
        if (unknownPicture->IsNull())
            unknownPicture.reset();
    }
    // Slot i of shiftPictures takes name i, with three names in a row for one direction. Changing
    // the order here would put pictures in the wrong slots.
    static const char* const ShiftFiles[12] = {"ShiftUpU.bmp",    "ShiftUpD.bmp",    "ShiftUpX.bmp",
                                               "ShiftDownU.bmp",  "ShiftDownD.bmp",  "ShiftDownX.bmp",
                                               "ShiftLeftU.bmp",  "ShiftLeftD.bmp",  "ShiftLeftX.bmp",
                                               "ShiftRightU.bmp", "ShiftRightD.bmp", "ShiftRightX.bmp"};
    for (size_t i = 0; i < shiftPictures.size(); ++i)
        shiftPictures[i] = LoadInfoPicture(ShiftFiles[i]);
    // A QImage with a side of 0 is null and cannot be painted on, hence the minimum of 1. The
    // capacity needs the terrain pictures and box sizes loaded above, and the drawing needs both
    // the image and the capacity.
    image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    ComputeCapacity();
    DrawAll();
}

void HexInfo::OnTabDown() {
    TRACE_OP(2, "HexInfo::OnTabDown");
    RightButtonDown();
}

void HexInfo::OnTabUp() {
    TRACE_OP(2, "HexInfo::OnTabUp");
    RightButtonUp();
}

// Used where the selection, the hex or the shown range may have changed, so that the listener
// hears of it. The alternate view changes none of these and calls DrawAll directly.
void HexInfo::Output() {
    TRACE_OP(2, "HexInfo::Output");
    DrawAll();
    if (changeCallback)
        changeCallback();
}

void HexInfo::Reset() {
    TRACE_OP(1, "HexInfo::Reset");
    hexX = 0;
    hexY = 0;
    hexShown = false;
    // Clearing must come before loading, because LoadNationBitmap skips a key that is already
    // cached.
    ClearPictures();
    LoadAllPictures();
    // The list must not keep the previous battle's stack: commands would act on counters that are gone.
    firstShown = 0;
    FillUnitList({});
    Output();
}

void HexInfo::ReleaseDrawing() {
    TRACE_OP(2, "HexInfo::ReleaseDrawing");
    // The flag must be down before DrawHeld runs, as the hold is over by then.
    holding = false;
    DrawHeld();
}

void HexInfo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ComputeCapacity();
    if (ClientInvalid())
        return;
    // The image grows but does not shrink, and the two sides grow separately: an image of 300 by
    // 200 and a panel of 250 by 400 give 300 by 400.
    if (image.width() < width() || image.height() < height())
        image = QImage(std::max(image.width(), width()), std::max(image.height(), height()),
                       QImage::Format_RGB32);
    // A larger image starts as whatever its memory held, and the background is tiled only as far as the
    // panel reached: the panel is drawn for its new size before it is shown.
    DrawAll();
}

void HexInfo::RightButtonDown() {
    TRACE_OP(2, "HexInfo::RightButtonDown");
    // The alternate view lasts as long as the right button or Tab is held; TerrainTexts then gives
    // hexside labels in place of the terrain table.
    alternateView = true;
    cursorX = 0;
    cursorY = 0;
    DrawAll();
}

void HexInfo::RightButtonUp() {
    TRACE_OP(2, "HexInfo::RightButtonUp");
    alternateView = false;
    DrawAll();
}

void HexInfo::SelectAll(bool select) {
    TRACE_OP(2, "HexInfo::SelectAll");
    std::fill(listSelected.begin(), listSelected.end(), select);
    Output();
}

std::vector<int> HexInfo::SelectedIndices() const {
    TRACE_OP(4, "HexInfo::SelectedIndices");
    std::vector<int> indices;
    // The indices come out in ascending order. Once MaxSelected are collected, further selected
    // units are left out, and SelectedIds has the same limit because it builds on this list.
    for (size_t i = 0; i < listSelected.size() && indices.size() < MaxSelected; ++i) {
        if (listSelected[i])
            indices.push_back(static_cast<int>(i));
    }
    return indices;
}

std::vector<int> HexInfo::SelectedIds() const {
    TRACE_OP(4, "HexInfo::SelectedIds");
    std::vector<int> ids;
    for (const int index : SelectedIndices())
        ids.push_back(listIds[static_cast<size_t>(index)]);
    return ids;
}

// Adds one unit to the selection and keeps the others. An index out of range selects nothing, but
// the callback still runs.
void HexInfo::SelectUnit(int index) {
    TRACE_OP(2, "HexInfo::SelectUnit");
    if (index >= 0 && index < ListCount())
        listSelected[static_cast<size_t>(index)] = true;
    if (changeCallback)
        changeCallback();
}

void HexInfo::SetHex(int x, int y) {
    TRACE_OP(2, "HexInfo::SetHex");
    SetHexUnits(x, y, {});
}

void HexInfo::SetHexUnits(int x, int y, const std::vector<int>& indices) {
    TRACE_OP(2, "HexInfo::SetHexUnits");
    hexX = x;
    hexY = y;
    hexShown = true;
    // A new stack is shown from its first unit, since the old offset could lie beyond the end of a
    // shorter one.
    firstShown = 0;
    FillUnitList(indices);
    Output();
}

void HexInfo::SetPosition(int newPosition) {
    TRACE_OP(2, "HexInfo::SetPosition");
    // The capacity depends on whether the panel is vertical or horizontal, so it is computed again
    // after a change of position. Nothing is redrawn here.
    position = std::clamp(newPosition, 0, 3);
    ComputeCapacity();
}

void HexInfo::ShiftBack() {
    TRACE_OP(2, "HexInfo::ShiftBack");
    if (firstShown > 0)
        --firstShown;
}

void HexInfo::ShiftForward() {
    TRACE_OP(2, "HexInfo::ShiftForward");
    ++firstShown;
}

int HexInfo::StackCount() const {
    TRACE_OP(4, "HexInfo::StackCount");
    // Counts the engine's stack itself and not the filled list. The leading :: is needed because
    // the class has its own ListCount, which would hide the free function.
    return engine && engine->OnMap(hexX, hexY) ? ::ListCount(engine->stacks(hexX, hexY)) : 0;
}
