/*
 * Builds a tree widget from the engine's order of battle. Fill gathers strength, loss and
 * reinforcement data, clears the old entries and walks the engine's items recursively; AddItem
 * creates each entry, storing the item's pointer in its data, and EntryText and ImageIndex read
 * the gathered data and switches. The optional item map mirrors the entries, so creation, deletion
 * and refilling must keep both in step. Pictures have to be loaded before a fill to appear, and a
 * changed engine or switch shows only after the next fill.
 */
#include "OrgTree.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "FileTextUi.h"
#include "ItemTables.h"
#include "Logging.h"
#include "MediaLayout.h"
#include "Misc.h"
#include "TreeEdit.h"
#include "UnitItem.h"
#include "xmfc/DibFile.h"
#include "xmfc/Gdi.h"

#include <QPixmap>
#include <QShowEvent>
#include <algorithm>
#include <climits>

namespace {

// Turrets are counted with ships; they are never shown alone.
constexpr int SummaryClasses[] = {ClassMen, ClassGuns, ClassVehicles, ClassPlanes, ClassShips};

// Looks up a tally row by item id. Ids that are negative or beyond the table yield a shared empty
// row, so callers may ask before anything has been counted.
const Units::StrengthRow& RowOf(const Units::StrengthTallies& tallies, int id) {
    static const Units::StrengthRow none;
    return id >= 0 && static_cast<size_t>(id) < tallies.size() ? tallies[static_cast<size_t>(id)] : none;
}

// Lists the nonzero classes in the order of SummaryClasses, with a comma before every part but the
// first. A row with 3 ships and 2 turrets gives a ship part of 5, so turrets alone still produce a
// part.
std::string Summary(const Units::StrengthRow& row) {
    std::string parts;
    for (const int strengthClass : SummaryClasses) {
        const int value =
            row.byClass[strengthClass] + (strengthClass == ClassShips ? row.byClass[ClassTurrets] : 0);
        if (value == 0)
            continue;
        if (!parts.empty())
            parts += ", ";
        parts += std::to_string(value) + " " + EquipmentNoun(strengthClass, value, false);
    }
    return " (" + parts + ")";
}

// The strip as pictures of width x height, the mask colour made transparent; at most limit of them.
void AddPictures(std::vector<QIcon>& images, const QImage& strip, int width, int height, QRgb mask,
                 int limit) {
    // The conversion makes each pixel one 32-bit QRgb, which the cast below relies on, and leaves
    // the caller's strip unchanged.
    QImage masked = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            // Alpha is left out of the comparison, so a pixel matches the mask by its red, green
            // and blue alone; writing 0 makes it fully transparent.
            if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF))
                line[x] = 0;
        }
    }
    // Whole pictures only: a strip 100 pixels wide with width 16 gives 6, and the last 4 pixels
    // are dropped. A null strip or a width of 0 gives none.
    const int count = std::min(width > 0 ? masked.width() / width : 0, limit);
    for (int i = 0; i < count; ++i)
        images.emplace_back(QPixmap::fromImage(masked.copy(i * width, 0, width, height)));
}

} // namespace

OrgTree::OrgTree(const char* theTitle, QWidget* parent)
    : QTreeWidget(parent), title(theTitle ? theTitle : "") {
    TRACE_OP(2, "OrgTree::OrgTree");
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(media::TreePictureWidth, media::TreePictureHeight));
}

// Stores the engine without filling; the entries come with the first show or an explicit Fill.
OrgTree::OrgTree(const char* theTitle, const Units* theEngine, QWidget* parent) : OrgTree(theTitle, parent) {
    SetEngine(theEngine);
}

OrgTree::~OrgTree() = default;

// Adds the item and then, recursively, its children. An item that is skipped takes its whole
// subtree with it, because the return comes before the walk of the children.
void OrgTree::AddItem(Item* item, QTreeWidgetItem* parent) {
    TRACE_OP(4, "OrgTree::AddItem");
    if (IsHiddenSide(item->nation))
        return;
    // Units get entries when they are shown or when they are the only selectable items; otherwise
    // the tree stops at the formations.
    if (item->IsUnit() && !showUnits && !unitsSelectableOnly)
        return;
    auto* entry = new QTreeWidgetItem(parent, QStringList(qx::FromFileText(EntryText(*item))));
    // With unitsSelectableOnly on, a formation gets an entry but no object and no place in the
    // map. Selecting it then yields null, and FindItem does not find it.
    if (!(unitsSelectableOnly && !item->IsUnit())) {
        entry->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(item)));
        if (itemMap)
            (*itemMap)[item] = entry;
    }
    if (imagesLoaded) {
        const int index = ImageIndex(*item);
        if (index >= 0)
            SetImage(entry, index);
    }
    if (const auto* formation = dynamic_cast<const CompoundItem*>(item)) {
        for (const ListNode<Item*>* child = formation->children.head; child; child = child->next)
            AddItem(child->value, entry);
    }
}

// Starts an empty map; it does not enter the entries that already exist. Call it before Fill,
// since until then FindItem searches this empty map and finds nothing.
void OrgTree::CreateItemMap() {
    TRACE_OP(2, "OrgTree::CreateItemMap");
    itemMap = std::make_unique<std::unordered_map<const Item*, QTreeWidgetItem*>>();
}

// Children go with their parent, so their objects leave the map too: a later search must not find them.
void OrgTree::DeleteItem(QTreeWidgetItem* entry) {
    TRACE_OP(2, "OrgTree::DeleteItem");
    if (!entry)
        return;
    // The map must be cleaned first, because Forget reads the entries that the delete destroys.
    // Deleting a QTreeWidgetItem also takes it out of its parent and destroys its children.
    Forget(entry);
    delete entry;
}

std::string OrgTree::EntryText(const Item& item) const {
    TRACE_OP(4, "OrgTree::EntryText");
    std::string text = item.name.c_str();
    const Units::StrengthRow& present = RowOf(strength, item.id);
    // The lost row is used for the summary when the loop below marks the item as eliminated;
    // otherwise the present row is.
    const Units::StrengthRow& lost = RowOf(eliminated, item.id);
    bool wasEliminated = false;
    bool notPresent = true;
    for (int strengthClass = 0; strengthClass < StrengthClassCount; ++strengthClass) {
        if (present.byClass[strengthClass] != 0) {
            notPresent = false;
            break;
        }
        if (lost.byClass[strengthClass] != 0) {
            wasEliminated = true;
            notPresent = false;
            text += " *** Eliminated ***";
            break;
        }
    }
    if (notPresent)
        text += " *** Not Present ***";
    if (HasReinforcement(item))
        text += " *** Reinforcement ***";
    // An item with no strength and no losses gets no summary, which would be an empty pair of
    // brackets.
    if (!notPresent)
        text += Summary(wasEliminated ? lost : present);
    return text;
}

// Rebuilds in a fixed order: tallies and reinforcement sets first, since AddItem reads them for
// each text, then the root, the nation groups and the items. Without an engine the root remains,
// with no items below it.
void OrgTree::Fill() {
    TRACE_OP(2, "OrgTree::Fill");
    // The old map points at entries that clear() destroys, so it is replaced; a tree without a map
    // stays without one.
    if (itemMap)
        CreateItemMap();
    strength.clear();
    eliminated.clear();
    sideTotals[0] = sideTotals[1] = 0;
    scheduledParents.clear();
    reinforcedParents[0].clear();
    reinforcedParents[1].clear();
    if (engine) {
        engine->StrengthTotals(strength, sideTotals);
        // One row per item id is made before the engine adds its losses. The max keeps a negative
        // idCount from turning into a huge size.
        eliminated.assign(static_cast<size_t>(std::max(engine->ob.idCount, 0)), Units::StrengthRow());
        int lostTotals[2] = {0, 0};
        engine->EliminatedValues(eliminated, lostTotals);
        NoteReinforcements();
    }
    clear();
    auto* root = new QTreeWidgetItem(this, QStringList(qx::FromFileText(title)));
    if (imagesLoaded)
        SetImage(root, 0);
    // One group is made for each nation, even an empty one, so that the nation number is the index
    // into groups. Empty groups are removed after the items are placed.
    std::vector<QTreeWidgetItem*> groups;
    if (groupByNation) {
        for (int nation = 0; nation < NationCount; ++nation) {
            groups.push_back(new QTreeWidgetItem(root, QStringList(NationName(nation))));
            if (imagesLoaded)
                SetImage(groups.back(), nation + FlagBase);
        }
    }
    if (engine) {
        for (const ListNode<Item*>* top = engine->ob.items.head; top; top = top->next) {
            const int nation = top->value->nation;
            // An item whose nation is out of range goes directly under the root, which also keeps
            // the index into groups valid.
            const bool grouped = groupByNation && nation >= 0 && nation < NationCount;
            AddItem(top->value, grouped ? groups[static_cast<size_t>(nation)] : root);
        }
    }
    for (QTreeWidgetItem* group : groups) {
        if (group->childCount() > 0)
            group->setExpanded(true);
        else
            DeleteItem(group);
    }
    root->setExpanded(true);
}

// Searches depth first, the entry itself before its children. The object must not be null, as the
// root carries none and would match; FindItem turns null away beforehand.
QTreeWidgetItem* OrgTree::FindInSubtree(QTreeWidgetItem* entry, const Item* object) {
    TRACE_OP(4, "OrgTree::FindInSubtree");
    if (ObjectOf(entry) == object)
        return entry;
    for (int i = 0; i < entry->childCount(); ++i) {
        if (QTreeWidgetItem* found = FindInSubtree(entry->child(i), object))
            return found;
    }
    return nullptr;
}

QTreeWidgetItem* OrgTree::FindItem(const Item* object) const {
    TRACE_OP(3, "OrgTree::FindItem");
    if (!object)
        return nullptr;
    // When a map exists its answer is final: a miss returns null without a walk of the tree.
    if (itemMap) {
        const auto found = itemMap->find(object);
        return found != itemMap->end() ? found->second : nullptr;
    }
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* found = FindInSubtree(topLevelItem(i), object))
            return found;
    }
    return nullptr;
}

// Erases the objects of the entry and of everything below it from the map, leaving the entries
// themselves in place.
void OrgTree::Forget(QTreeWidgetItem* entry) {
    TRACE_OP(4, "OrgTree::Forget");
    if (itemMap) {
        if (const Item* object = ObjectOf(entry))
            itemMap->erase(object);
    }
    for (int i = 0; i < entry->childCount(); ++i)
        Forget(entry->child(i));
}

Item* OrgTree::GetSelectedObject() const {
    TRACE_OP(2, "OrgTree::GetSelectedObject");
    return ObjectOf(currentItem());
}

// Scheduled groups count for a formation whatever its side, while reinforcements count only under
// the formation's own side. A nation out of range has side -1 and can match through the scheduled
// groups alone.
bool OrgTree::HasReinforcement(const Item& formation) const {
    const int side =
        formation.nation >= 0 && formation.nation < NationCount ? SideOfNation(formation.nation) : -1;
    return scheduledParents.count(formation.id) != 0 ||
           ((side == 0 || side == 1) && reinforcedParents[side].count(formation.id) != 0);
}

int OrgTree::ImageIndex(const Item& item) const {
    TRACE_OP(4, "OrgTree::ImageIndex");
    // Picture 0 is the root's, pictures 1 to 12 are echelons and flags start at FlagBase: echelon
    // 3 gives 4 and nation 2 gives 15. Values out of range fall back to 0.
    const auto flag = [](int nation) { return nation >= 0 && nation < NationCount ? nation + FlagBase : 0; };
    // A differing nation is tested before the echelon, so a foreign formation shows its flag even
    // inside a nation group.
    if (item.parent && item.parent->nation != item.nation)
        return flag(item.nation);
    if (groupByNation || item.parent)
        return item.echelon >= 0 && item.echelon < EchelonCount ? item.echelon + 1 : 0;
    return flag(item.nation);
}

bool OrgTree::IsHiddenSide(int nation) const {
    const int side = nation >= 0 && nation < NationCount ? SideOfNation(nation) : -1;
    return (side == 0 || side == 1) && hideSide[side];
}

// Appends the pictures in the order that ImageIndex counts on: first strip, second strip, then one
// per nation. Existing entries keep their old icons until they are set again.
void OrgTree::LoadImages(int width, int height, const QImage& first, const QImage* second, QRgb mask) {
    TRACE_OP(2, "OrgTree::LoadImages");
    images.clear();
    AddPictures(images, first, width, height, mask, INT_MAX);
    if (second)
        AddPictures(images, *second, width, height, mask, INT_MAX);
    for (int nation = 0; nation < NationCount; ++nation) {
        const std::string path =
            qx::ResolvePath(std::string(NationKeyword(nation)) + "\\" + media::NationFlag);
        QImage flag;
        if (FileExists(path.c_str()))
            flag = CreateDdbFromDib(DibFile(path.c_str()));
        // A missing flag takes one picture's place, so the flags after it keep their indices.
        const size_t before = images.size();
        AddPictures(images, flag.isNull() ? first : flag, width, height, mask, 1);
        // A flag narrower than one picture adds nothing, so an empty icon holds its place.
        if (images.size() == before)
            images.emplace_back();
    }
    imagesLoaded = true;
}

// Loads the named bitmaps and passes them on; secondStrip lives until the call returns, so its
// address stays valid for it.
void OrgTree::LoadImages(int width, int height, const char* first, const char* second, QRgb mask) {
    const auto resource = [](const char* name) {
        return QImage(QString(media::ResourcePrefix) + QString::fromUtf8(name) + ".bmp");
    };
    const QImage secondStrip = second ? resource(second) : QImage();
    LoadImages(width, height, resource(first), second ? &secondStrip : nullptr, mask);
}

// Records the id of each waiting unit's direct parent, not of the formations above that. It needs
// a non-null engine and sets already cleared, both of which Fill provides.
void OrgTree::NoteReinforcements() {
    TRACE_OP(3, "OrgTree::NoteReinforcements");
    const auto note = [](const List<Counter>& counters, std::unordered_set<int>& parents) {
        for (const ListNode<Counter>* node = counters.head; node; node = node->next) {
            if (node->value.unit && node->value.unit->parent)
                parents.insert(node->value.unit->parent->id);
        }
    };
    for (const ListNode<Scheduled>* group = engine->scheduled.head; group; group = group->next)
        note(group->value.counters, scheduledParents);
    for (int side = 0; side < 2; ++side) {
        for (const ListNode<Reinforce>* group = engine->reinforcements[side].head; group; group = group->next)
            note(group->value.counters, reinforcedParents[side]);
    }
}

// The data is read back as the void pointer AddItem stored from an Item pointer. An entry without
// that data yields null.
Item* OrgTree::ObjectOf(const QTreeWidgetItem* entry) {
    return entry ? static_cast<Item*>(entry->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

namespace {

// The entries of an OrgTree as TreeEdit walks them.
struct EntryTree {
    OrgTree& tree;

    QTreeWidgetItem* Parent(QTreeWidgetItem* entry) const { return entry->parent(); }
    QTreeWidgetItem* NextSibling(QTreeWidgetItem* entry) const {
        QTreeWidgetItem* parent = entry->parent();
        // Past the last sibling the index is out of range, and Qt's child and topLevelItem then
        // return null, which ends the walk.
        return parent ? parent->child(parent->indexOfChild(entry) + 1)
                      : tree.topLevelItem(tree.indexOfTopLevelItem(entry) + 1);
    }
    QTreeWidgetItem* FirstChild(QTreeWidgetItem* entry) const {
        return entry->childCount() > 0 ? entry->child(0) : nullptr;
    }
    // Deletion goes through the tree so that the item map loses the objects too.
    void Delete(QTreeWidgetItem* entry) { tree.DeleteItem(entry); }
};

} // namespace

QTreeWidgetItem* OrgTree::SelectAfterRemove(QTreeWidgetItem* entry) {
    TRACE_OP(1, "OrgTree::SelectAfterRemove");
    EntryTree entries{*this};
    // The leading colons select the free function; without them the name would find this member.
    return ::SelectAfterRemove(entries, entry ? entry : currentItem());
}

void OrgTree::SelectDeepestChild(QTreeWidgetItem* entry) {
    TRACE_OP(1, "OrgTree::SelectDeepestChild");
    EntryTree entries{*this};
    if (QTreeWidgetItem* deepest = DeepestChild(entries, entry))
        setCurrentItem(deepest);
}

void OrgTree::SetEngine(const Units* theEngine) {
    TRACE_OP(2, "OrgTree::SetEngine");
    engine = theEngine;
}

void OrgTree::SetHideSide(int side, bool hide) {
    if (side == 0 || side == 1)
        hideSide[side] = hide;
}

void OrgTree::SetImage(QTreeWidgetItem* entry, int index) const {
    // The index is stored even when no picture exists for it, so ImageRole tells what was asked
    // for; the icon is set only for an index within images.
    entry->setData(0, ImageRole, index);
    if (index >= 0 && static_cast<size_t>(index) < images.size())
        entry->setIcon(0, images[static_cast<size_t>(index)]);
}

// The tree fills itself when its window first appears.
void OrgTree::showEvent(QShowEvent* event) {
    // Later shows keep the tree as it is. Only this handler sets the flag, so a Fill made before
    // the first show is repeated here.
    if (!filledOnShow) {
        filledOnShow = true;
        Fill();
    }
    QTreeWidget::showEvent(event);
}
