/*
 * Fills two trees, one per side, with the items of the order of battle and their strengths. The
 * constructor takes the tallies from the engine once and builds the controls. OnInitDialog then
 * loads the icons and hands the top items of each side that is not fogged to InsertItem, which
 * recurses through the formations and gets each text from ItemText. The icons have to be loaded
 * before the first insertion, because an entry receives its icon when it is made.
 */
#include "StrengthDialog.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "FileTextUi.h"
#include "ItemTables.h"
#include "Logging.h"
#include "MediaLayout.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReinfDialogParts.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace {
constexpr int Width = 420;
constexpr int Height = 480;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 26;
constexpr int LabelHeight = 18;
// The classes a strength list names; the ships' count takes the turrets' with it.
constexpr int ListedClasses[] = {ClassMen, ClassGuns, ClassVehicles, ClassPlanes, ClassShips};

// The tallies are indexed by item id. A negative id or one past the end gives null, and the
// pointer returned holds until the tallies are resized.
const Units::StrengthRow* RowOf(const Units::StrengthTallies& tallies, int id) {
    return id >= 0 && static_cast<size_t>(id) < tallies.size() ? &tallies[static_cast<size_t>(id)] : nullptr;
}

// Classes without a count are left out: 120 men, no guns, 3 ships and 2 turrets give two parts
// joined by a comma, one counting 120 and one counting 5.
std::string StrengthList(const Units::StrengthRow& row) {
    std::string text;
    for (const int strengthClass : ListedClasses) {
        int count = row.byClass[strengthClass];
        if (strengthClass == ClassShips)
            count += row.byClass[ClassTurrets];
        if (count == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(count) + " " + EquipmentNoun(strengthClass, count, false);
    }
    return text;
}

// Plain text format keeps Qt from reading a text that looks like markup as rich text. The parent
// owns the label.
QLabel* MakeLabel(QWidget* parent, int y) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(8, y, Width - 16, LabelHeight);
    return label;
}
} // namespace

StrengthDialog::StrengthDialog(QWidget* parent, const ::Control& engine, InfoReader reader)
    : CSmartDialog("StrengthDialog", parent, 0.5f, 0.5f, 3), engine_(engine), reader_(reader) {
    TRACE_OP(1, "StrengthDialog::StrengthDialog");
    engine_.StrengthTotals(present_, victoryPoints_);
    // Sized like present_, so one item id finds its row in both. For the author the rows stay as
    // constructed, since the eliminated values are fetched for the player alone.
    eliminated_.assign(present_.size(), Units::StrengthRow());
    if (reader_ == InfoReader::Player)
        engine_.EliminatedValues(eliminated_, victoryPoints_);
    setWindowTitle("Strength Dialog");
    SetResizable(true);
    resize(Width, Height);
    // The two trees share what the labels, gaps and buttons leave: (480 - 36 - 60) / 2 = 192. The
    // trees then span 24 to 216 and 240 to 432, and the buttons start at 444.
    const int treeHeight = (Height - 2 * LabelHeight - 60) / 2;
    labels_[0] = MakeLabel(this, 6);
    trees_[0] = new QTreeWidget(this);
    trees_[0]->setGeometry(8, 6 + LabelHeight, Width - 16, treeHeight);
    labels_[1] = MakeLabel(this, 12 + LabelHeight + treeHeight);
    trees_[1] = new QTreeWidget(this);
    trees_[1]->setGeometry(8, 12 + 2 * LabelHeight + treeHeight, Width - 16, treeHeight);
    for (QTreeWidget* tree : trees_) {
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        tree->setIconSize(QSize(media::TreePictureWidth, media::TreePictureHeight));
    }
    auto* ok = new QPushButton("OK", this);
    ok->setGeometry(8, Height - 36, ButtonWidth, ButtonHeight);
    ok->setDefault(true);
    auto* help = new QPushButton("Help", this);
    help->setGeometry(Width - 8 - ButtonWidth, Height - 36, ButtonWidth, ButtonHeight);
    SetControl(Tree0Id, trees_[0]);
    SetControl(Tree1Id, trees_[1]);
    SetControl(Label0Id, labels_[0]);
    SetControl(Label1Id, labels_[1]);
    SetControl(IDOK, ok);
    SetControl(HelpId, help);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
}

StrengthDialog::~StrengthDialog() = default;

// Recurses depth first: the entry is placed among its siblings before its children are inserted
// under it. A unit skipped for the author returns before an entry is made.
void StrengthDialog::InsertItem(const Item& item, QTreeWidget& tree, QTreeWidgetItem* parent) {
    TRACE_OP(4, "StrengthDialog::InsertItem");
    // The author's trees hold the formations only.
    if (reader_ == InfoReader::Author && item.IsUnit())
        return;
    const QString text = qx::FromFileText(ItemText(item));
    auto* entry = new QTreeWidgetItem(QStringList(text));
    // The entry stores a bare pointer, so the item must outlive any use of this data. The const is
    // cast away because the variant holds a plain void pointer; it gives no leave to change the
    // item.
    entry->setData(0, ItemRole, QVariant::fromValue(static_cast<void*>(const_cast<Item*>(&item))));
    // An echelon with no picture in the strip leaves the entry without an icon.
    if (item.echelon >= 0 && static_cast<size_t>(item.echelon) < images_.size())
        entry->setIcon(0, images_[static_cast<size_t>(item.echelon)]);
    // The siblings are sorted already: the new entry goes after every one that does not sort after it.
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    // Binary search for the place after the last equal text. Inserting "2nd" among "1st", "2nd",
    // "2nd", "3rd": middle 2 is equal, so low becomes 3; middle 3 is greater, so high becomes 3,
    // and the entry goes in at 3, behind both equals.
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        const QTreeWidgetItem* sibling = parent ? parent->child(middle) : tree.topLevelItem(middle);
        if (QString::compare(sibling->text(0), text, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (parent)
        parent->insertChild(low, entry);
    else
        tree.insertTopLevelItem(low, entry);
    // The cast relies on an item that is not a unit being a CompoundItem. Null children are passed
    // over.
    if (!item.IsUnit())
        for (const ListNode<Item*>* child = static_cast<const CompoundItem&>(item).children.head; child;
             child = child->next)
            if (child->value)
                InsertItem(*child->value, tree, entry);
    // The expanded state belongs to the tree view, so it can be set only once the entry is in the
    // tree. Entries below the top stay closed.
    if (!parent)
        entry->setExpanded(true);
}

std::string StrengthDialog::ItemText(const Item& item) const {
    TRACE_OP(4, "StrengthDialog::ItemText");
    std::string text = item.name.c_str();
    // An item the tallies have no row for has nothing to show.
    const Units::StrengthRow none;
    const Units::StrengthRow* present = RowOf(present_, item.id);
    const Units::StrengthRow* eliminated = RowOf(eliminated_, item.id);
    if (!present)
        present = &none;
    if (!eliminated)
        eliminated = &none;
    for (int strengthClass = 0; strengthClass < StrengthClassCount; ++strengthClass) {
        if (present->byClass[strengthClass] != 0)
            return text + " (" + StrengthList(*present) + ")";
        if (eliminated->byClass[strengthClass] != 0)
            return text + " *** Eliminated ***  (" + StrengthList(*eliminated) + ")";
    }
    // Reached when neither row has a count in any class.
    return text + " *** Not Present ***";
}

// Cuts the strip into icons, one per echelon from the left. If the strip cannot be loaded its size
// is zero, both loops do nothing and the trees appear without icons.
void StrengthDialog::LoadImages() {
    TRACE_OP(1, "StrengthDialog::LoadImages");
    images_.clear();
    QImage strip = QImage(QString(media::ResourcePrefix) + "Orgs.bmp").convertToFormat(QImage::Format_ARGB32);
    // White becomes fully transparent. The mask leaves alpha out of the comparison, and the
    // conversion to 32 bits above is what allows a scan line to be read as QRgb values.
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
    }
    // Whole pictures only: a remainder narrower than one picture is dropped by the division.
    const int count = strip.width() / media::TreePictureWidth;
    for (int i = 0; i < count; ++i)
        images_.emplace_back(QPixmap::fromImage(
            strip.copy(i * media::TreePictureWidth, 0, media::TreePictureWidth, media::TreePictureHeight)));
}

void StrengthDialog::OnHelp() {
    TRACE_OP(1, "StrengthDialog::OnHelp");
    reinf::OpenHelp(*this);
}

bool StrengthDialog::OnInitDialog() {
    TRACE_OP(1, "StrengthDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    LoadImages();
    bool fog[2];
    for (int side = 0; side < 2; ++side) {
        trees_[side]->clear();
        fog[side] = reinf::SideFogged(engine_, side);
    }
    // A null item, or one whose nation belongs to neither side, goes into no tree.
    for (const ListNode<Item*>* top = engine_.ob.items.head; top; top = top->next) {
        const Item* item = top->value;
        const int side = item ? SideOfNation(item->nation) : -1;
        if ((side == 0 || side == 1) && !fog[side])
            InsertItem(*item, *trees_[side], nullptr);
    }
    for (int side = 0; side < 2; ++side) {
        std::string text = std::string(SideName(side)) + " Strength";
        if (!fog[side] || reader_ == InfoReader::Author)
            text += " (Total VP = " + std::to_string(victoryPoints_[side]) + ")";
        labels_[side]->setText(qx::FromFileText(text));
        if (reader_ == InfoReader::Author)
            continue;
        // A fogged side, or one without items, has no first entry to scroll to.
        if (QTreeWidgetItem* first = trees_[side]->topLevelItem(0))
            trees_[side]->scrollToItem(first, QAbstractItemView::PositionAtTop);
    }
    AddLayoutItems({{Tree0Id, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {Label1Id, ANCHOR_LEFT, 0},
                    {Tree1Id, ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   2);
    return result;
}
