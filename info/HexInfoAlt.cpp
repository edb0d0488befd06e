// The alternate (detail) view of a unit box, shown while Tab or the right button is held: the back of
// the box, the unit's chain of formations and its rated values.
#include "CompoundItem.h"
#include "Control.h"
#include "Counter.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "Logging.h"
#include "UnitItem.h"
#include "xmfc/MemoryBitmap.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

const QColor White(255, 255, 255);
const QColor HighlightYellow(235, 235, 0);
const QColor Gold(235, 192, 0);

// The unit itself takes the first of these lines, so at most five formations above it are listed;
// the equipment line at the top is not counted.
constexpr int ChainLines = 6;
// A floor only: ValueRows spaces its rows wider when the font's lines are taller than this.
constexpr int ValueRowHeight = 12;

// The height a line of the font takes as drawn, its ascent and descent each rounded up.
int LineHeight(const QFont& font) {
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, "Xg")
        .height();
}

PanelText SmallText(std::string text, QColor colour, const QRect& place, int align) {
    return PanelText{std::move(text), colour, place, align, PanelText::Plain, PanelText::Small};
}

// One row of values: a label at the left and, when given, a value at the right.
struct ValueRow {
    std::string label;
    std::string value;
    QColor colour = White;
};

std::string Number(int value) {
    return std::to_string(value);
}

} // namespace

// Draws at the cursor but leaves it where it is; DrawUnit moves it on afterwards. DrawUnit also
// makes sure that counter.unit is not null, which is relied on throughout here.
void HexInfo::DrawUnitAlt(QPainter& dc, const Counter& counter, bool selected) {
    TRACE_OP(4, "HexInfo::DrawUnitAlt");
    const int x = cursorX;
    const int y = cursorY;
    const int nation = counter.unit->nation;
    // The nation is an index into the box pictures, so it is checked against both ends. Without a
    // picture the texts are still drawn, straight on the background. The picture holds two boxes
    // side by side, the one for a selected unit starting at boxWidth.
    if (nation >= 0 && nation < static_cast<int>(unitBoxBacks.size()) &&
        unitBoxBacks[static_cast<size_t>(nation)])
        unitBoxBacks[static_cast<size_t>(nation)]->Blit(dc, QRect(x, y, boxWidth, boxHeight),
                                                        QPoint(selected ? boxWidth : 0, 0));
    DrawTexts(dc, OrgChainLines(counter, x, y));
    DrawTexts(dc, ValueRows(counter, x, y, boxWidth));
}

// Builds the left column: the equipment line first, then the unit and its parents from the bottom
// up, each one row lower.
std::vector<PanelText> HexInfo::OrgChainLines(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "HexInfo::OrgChainLines");
    const int barWidth = nameBar ? nameBar->Width() : 0;
    const int barHeight = nameBar ? nameBar->Height() : 0;
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    std::vector<PanelText> lines;
    // The picture is named by the part before the first colon; the rest says which unit it is.
    std::string equipment = counter.unit->second.c_str();
    // Only the part between the first and second colon is shown: "tank:12:x" has colons at 4 and 7
    // and gives "12", "tank:12" gives "12" as well, and a text without a colon is shown whole.
    const size_t colon = equipment.find(':');
    if (colon != std::string::npos) {
        const size_t end = equipment.find(':', colon + 1);
        equipment =
            equipment.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
    }
    lines.push_back(SmallText(equipment, White, QRect(x + 4, y + 6, barWidth, barHeight), centred));

    // Trails one step behind item, so that in the loop it is the child whose parent is being
    // written. It is null on the first pass, which is why the attachment test asks for k > 0.
    const Item* previous = nullptr;
    const Item* item = counter.unit;
    for (int k = 0; item && k < ChainLines; ++k, previous = item, item = item->parent) {
        std::string text = item->name.c_str();
        // The number counts the unit itself besides those attached: two attached give "[3]". A
        // unit that merely has a possible partner and nothing attached shows "[1]".
        if (k == 0 && ((counter.flags & CounterCombined) || Count::HasCombinePartner(*counter.unit)))
            text += " [" + Number(::ListCount(counter.attached) + 1) + "]";
        else if (k > 0 && engine->IsAttachedTo(previous, item))
            text = "=> " + text;
        // Row 0 belongs to the equipment, hence k + 1. Rows overlap by one pixel: with a bar 15
        // high they start at y + 6, y + 20 and y + 34.
        lines.push_back(SmallText(text, item == currentItem ? Gold : White,
                                  QRect(x + 4, y + 6 + (k + 1) * (barHeight - 1), barWidth, barHeight),
                                  centred));
    }
    for (PanelText& line : lines)
        FitWidth(line);
    return lines;
}

// Works in two passes: all rows are collected first, because their number decides the font size,
// and only then are they given places and turned into texts.
std::vector<PanelText> HexInfo::ValueRows(const Counter& counter, int x, int y, int w) const {
    TRACE_OP(4, "HexInfo::ValueRows");
    const UnitItem& unit = *counter.unit;
    const uint32_t record = unit.flags;
    std::vector<ValueRow> rows;
    if (unit.IsHQ()) {
        const int range = Ammo::CommandRange(counter);
        const int rating = Ammo::CommandRating(counter);
        // When both figures agree one is enough; otherwise both are shown in yellow, for instance
        // "3/5" for a range of 3 and a rating of 5.
        rows.push_back(range == rating
                           ? ValueRow{"HQ", Number(range)}
                           : ValueRow{"HQ", Number(range) + "/" + Number(rating), HighlightYellow});
    } else if (unit.type != TypeSUP) {
        rows.push_back({"Hard", FormatFactors(unit.hardAttack, unit.hardRange, unit.hardMinRange)});
        rows.push_back({"Soft", FormatFactors(unit.softAttack, unit.softRange, unit.softMinRange)});
        rows.push_back({"Assault", Number(unit.assault)});
    } else {
        rows.push_back({"Range", Number(unit.softRange)});
    }
    rows.push_back({"AA", FormatFactors(unit.aaAttack, unit.aaRange, unit.aaMinRange)});
    // Worked out for the hex shown in the panel, so it can differ from the unit's own figure;
    // yellow marks that difference.
    const int defence = engine->Defense(counter, hexX, hexY, false);
    rows.push_back({"Defense", Number(defence), defence != unit.defence ? HighlightYellow : White});
    // White means that the counter counts as a hard target by itself, yellow that it does so only
    // by the engine's answer for this hex.
    if (engine->IsHardTargetIn(counter, hexX, hexY))
        rows.push_back({"Hard Target", "", Count::IsHardTarget(counter) ? White : HighlightYellow});
    const bool amphibious = (record & 0x4) != 0;
    const bool recon = unit.type == TypeREC;
    // With flags 0x5 the speed row is dropped for an amphibious unit, but a TypeREC unit with the
    // same flags keeps it, as for that type only 0x400 matters.
    const bool speedLeftOut = (amphibious && (record & 0x81) && !recon) || (recon && (record & 0x400));
    if (!speedLeftOut) {
        const int speed = engine->BaseMovement(counter);
        rows.push_back({"Speed", Number(speed), speed != unit.speed ? HighlightYellow : White});
    }
    if (record & 0x800)
        rows.push_back({"Demolition", ""});
    // The test for both bits has to come first, or a unit with 0x12 would stop at the 0x2 branch
    // and lose half of its label.
    if ((record & 0x12) == 0x12)
        rows.push_back({"Mine/Bridge", ""});
    else if (record & 0x2)
        rows.push_back({"Mine Clear", ""});
    else if (record & 0x10)
        rows.push_back({"Bridge Eng", ""});
    const bool mounted = unit.IsMountedInfantry();
    if (amphibious)
        rows.push_back({recon ? "Amph/Recon" : "Amphibious", ""});
    else if (recon || mounted)
        rows.push_back({recon && mounted ? "Recon/Cav" : recon ? "Recon Unit" : "Cavalry Unit", ""});
    if ((record & 0x81) == 0x81)
        rows.push_back({"IF/WMD", ""});
    else if (record & 0x1)
        rows.push_back({"Indirect Fire", ""});
    else if (record & 0x80)
        rows.push_back({"WMD", ""});
    // At most one row comes from this chain, and the first match wins, so 0x400 is looked at
    // before the type and before 0x8000.
    if (record & 0x400)
        rows.push_back({unit.type == TypeGM ? "Guided/TIS" : "Thermal IS", ""});
    else if (unit.type == TypeGM)
        rows.push_back({(record & 0x8000) ? "Guide/Naval" : "Guided", ""});
    else if (record & 0x8000)
        rows.push_back({"Naval Only", ""});
    if (record & 0x200)
        rows.push_back({"DECEPTION", ""});
    if (record & 0x40000)
        rows.push_back({"UAV", ""});
    if (record & 0x20)
        rows.push_back({"Single Use", "", HighlightYellow});
    if (unit.type == TypeSG) {
        rows.push_back({unit.mobility == MobilityRL ? "Siege Guns (Rail)" : "Siege Guns", ""});
    } else if (unit.mobility == MobilityRL) {
        rows.push_back({"Rail Unit", ""});
    } else {
        // A towed gun gets this row in addition to the one that follows, where "Deployed" takes
        // the place of the mobility name for a dismounted counter.
        if (unit.IsTowedGun())
            rows.push_back({"Towed Guns", ""});
        if (Count::IsDismounted(counter))
            rows.push_back({"Deployed", "", HighlightYellow});
        else
            rows.push_back({MobilityName(unit.mobility), ""});
    }

    // Rows as high as the installed font's lines, in a smaller size when they would not all fit in the box.
    QFont font = TextFont(SmallText("", White, QRect(), 0));
    const int ownSize = font.pixelSize();
    const int rowCount = static_cast<int>(rows.size());
    // In a box 150 high there are 142 pixels to fill: eleven lines of 12 take 132 and keep the
    // size, twelve take 144 and shrink it. The lower limit ends the loop even if the rows are
    // still too high.
    while (rowCount * LineHeight(font) > boxHeight - 8 && font.pixelSize() > MinimumTextPixels)
        font.setPixelSize(font.pixelSize() - 1);
    const int rowHeight = std::max(ValueRowHeight, LineHeight(font));
    std::vector<PanelText> texts;
    // Starts just right of the chain column: with a bar 80 wide the chain texts cover x + 4 to x +
    // 83 and the values begin at x + 85.
    const int left = x + (nameBar ? nameBar->Width() : 0) + 5;
    const int right = x + w - 6;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QRect place(left, y + 6 + static_cast<int>(i) * rowHeight, right - left, rowHeight);
        const ValueRow& row = rows[i];
        // A label without a value carries the row's colour itself.
        PanelText label = SmallText(row.label, row.value.empty() ? row.colour : White, place,
                                    Qt::AlignLeft | Qt::AlignVCenter);
        // A size is set only when the loop above changed it; zero stands for an unchanged font.
        label.pixelSize = font.pixelSize() != ownSize ? font.pixelSize() : 0;
        if (row.value.empty()) {
            FitWidth(label);
            texts.push_back(label);
            continue;
        }
        PanelText value = SmallText(row.value, row.colour, place, Qt::AlignRight | Qt::AlignVCenter);
        value.pixelSize = label.pixelSize;
        // Label and value lie in the same rectangle, one aligned left and one right, so they must
        // be fitted together to keep clear of each other.
        FitRow(label, value);
        texts.push_back(label);
        texts.push_back(value);
    }
    return texts;
}
