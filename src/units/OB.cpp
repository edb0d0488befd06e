/*
 * Owns the item tree of a scenario and keeps an id index in step with it. Reading builds a
 * separate list first and replaces the old tree only once the whole text is accepted, after which
 * the index is rebuilt. Add and Delete change tree and index together. The format version, running
 * sum and claimed ids are static, shared by all instances, so two reads must not overlap.
 */
#include "OB.h"

#include "CompoundItem.h"
#include "CountingStreamBuffer.h"
#include "Item.h"
#include "Logging.h"
#include "UnitItem.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <vector>

namespace {

// Grows with the highest id claimed. It must be emptied before each read, or ids from the previous
// file would count as taken.
std::vector<bool>& ClaimedIds() {
    static std::vector<bool> claimed;
    return claimed;
}

// Calls visit for the item and everything below it.
template <class Visit> void VisitSubtree(Item* item, Visit visit) {
    visit(item);
    // Whatever is not a unit is taken to be a formation; the cast below relies on that.
    if (item->IsUnit())
        return;
    for (ListNode<Item*>* node = static_cast<CompoundItem*>(item)->children.head; node; node = node->next)
        VisitSubtree(node->value, visit);
}

void ResetReadState(int fileVersion) {
    OB::formatVersion = fileVersion;
    OB::runningSum = 0;
    ClaimedIds().clear();
}

} // namespace

int OB::formatVersion = 1;
int32_t OB::runningSum = 0;

OB::OB() : version(1), idCount(0) {
    TRACE_OP(1, "OB::OB");
    formatVersion = 1;
}

OB::~OB() {
    TRACE_OP(1, "OB::~OB");
    Clear();
}

bool OB::Add(CompoundItem* parent, Item* item) {
    TRACE_OP(1, "OB::Add");
    // Both checks come before any change, so after false the tree is untouched and the item still
    // belongs to the caller.
    if (!item || !IdsFree(item))
        return false;
    item->parent = parent;
    ListAppend(parent ? parent->children : items, item);
    IndexSubtree(item, [](Item* indexed) { return indexed; });
    idCount = std::max(idCount, item->MaxId() + 1);
    return true;
}

void OB::AddTextToSum(const char* text) {
    TRACE_OP(4, "OB::AddTextToSum");
    // The explicit signed char gives the same sum on every platform: byte 0xE4 adds -28, whether
    // plain char is signed or not.
    for (const char* p = text; *p; ++p)
        AddToSum(static_cast<signed char>(*p));
}

void OB::AddToSum(int32_t value) {
    // The addition is done unsigned because signed overflow is undefined in C++.
    runningSum = static_cast<int32_t>(static_cast<uint32_t>(runningSum) + static_cast<uint32_t>(value));
}

bool OB::ClaimId(int id) {
    TRACE_OP(4, "OB::ClaimId");
    if (id < 0 || id >= IdLimit)
        return false;
    std::vector<bool>& claimed = ClaimedIds();
    const auto index = static_cast<std::size_t>(id);
    if (claimed.size() <= index)
        claimed.resize(index + 1);
    if (claimed[index])
        return false;
    claimed[index] = true;
    return true;
}

void OB::Clear() {
    TRACE_OP(1, "OB::Clear");
    DeleteItems(items);
    byId_.clear();
    version = NewestVersion;
    idCount = 0;
    ResetReadState(NewestVersion);
}

void OB::Delete(Item* item) {
    TRACE_OP(1, "OB::Delete");
    List<Item*>& siblings = item->parent ? item->parent->children : items;
    for (ListNode<Item*>* node = siblings.head; node; node = node->next) {
        if (node->value == item) {
            ListRemove(siblings, node);
            break;
        }
    }
    // The walk reads ids from the subtree, so the slots must be cleared while the items still
    // exist; afterwards FindItem would return dangling pointers.
    IndexSubtree(item, [](Item*) -> Item* { return nullptr; });
    delete item;
}

void OB::DeleteItems(List<Item*>& list) {
    TRACE_OP(1, "OB::DeleteItems");
    // The list nodes hold plain pointers, so the items are deleted separately from the nodes.
    for (ListNode<Item*>* node = list.head; node; node = node->next)
        delete node->value;
    ListFreeAll(list);
}

void OB::FindByName(const char* pattern, List<Item*>& found) const {
    TRACE_OP(1, "OB::FindByName");
    // Results of an earlier search are dropped; the items themselves are not deleted.
    ListFreeAll(found);
    for (ListNode<Item*>* node = items.head; node; node = node->next)
        node->value->FindByName(pattern, found);
}

UnitItem* OB::FindUnit(int itemId) const {
    TRACE_OP(4, "OB::FindUnit");
    Item* item = FindItem(itemId);
    return item && item->IsUnit() ? static_cast<UnitItem*>(item) : nullptr;
}

// A subtree's ids must lie in range, differ from each other and from the tree's.
bool OB::IdsFree(const Item* subtree) const {
    TRACE_OP(1, "OB::IdsFree");
    std::vector<int> ids;
    VisitSubtree(const_cast<Item*>(subtree), [&ids](Item* item) { ids.push_back(item->id); });
    // Sorting brings repeats together: 7, 3, 7 becomes 3, 7, 7, and adjacent_find reports the
    // pair.
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end() &&
           std::all_of(ids.begin(), ids.end(),
                       [this](int id) { return id >= 0 && id < IdLimit && !FindItem(id); });
}

void OB::IndexSubtree(Item* subtree, Item* (*entry)(Item*)) {
    TRACE_OP(4, "OB::IndexSubtree");
    VisitSubtree(subtree, [this, entry](Item* item) {
        // A negative id would become a huge slot here, so ids must be checked before indexing, as
        // Add does through IdsFree.
        const auto slot = static_cast<std::size_t>(item->id);
        if (byId_.size() <= slot)
            byId_.resize(slot + 1, nullptr);
        byId_[slot] = entry(item);
    });
}

bool OB::Read(std::istream& in) {
    TRACE_OP(1, "OB::Read");
    int fileVersion = 0;
    if (!(in >> fileVersion) || fileVersion < 1 || fileVersion > NewestVersion)
        return RejectData();
    // The version stands alone on its line; the line end itself is left for the items' reader.
    for (int c = in.peek(); c != '\n' && c != std::char_traits<char>::eof(); c = in.peek()) {
        if (c != ' ' && c != '\t' && c != '\r')
            return RejectData();
        in.get();
    }
    // Must precede ReadItems, because the item readers consult the format version and claim ids as
    // they go.
    ResetReadState(fileVersion);
    List<Item*> read;
    if (!ReadItems(in, read)) {
        // Frees the items read so far, including a half-read one; the current tree has not been
        // touched.
        DeleteItems(read);
        return RejectData();
    }
    DeleteItems(items);
    items = read;
    version = fileVersion;
    idCount = 0;
    // The old entries point to items just deleted, so they go before the new tree is entered.
    byId_.clear();
    for (ListNode<Item*>* node = items.head; node; node = node->next) {
        idCount = std::max(idCount, node->value->MaxId() + 1);
        IndexSubtree(node->value, [](Item* indexed) { return indexed; });
    }
    return true;
}

// Items until the end of the file; every top-level item names its nation.
bool OB::ReadItems(std::istream& in, List<Item*>& list) {
    TRACE_OP(1, "OB::ReadItems");
    CharString word;
    while (in >> word) {
        AddTextToSum(word);
        const int nation = NationFromKeyword(word);
        if (nation < 0 || !(in >> word))
            return false;
        Item* item = ItemFactory(nation, word, nullptr);
        if (!item)
            return false;
        // Appended before its body is read, so that Read can free it through the list if the body
        // is bad.
        ListAppend(list, item);
        if (!item->Read(in))
            return false;
    }
    // The loop normally ends by failing to find another word at the end of the file, so only bad()
    // signals an error.
    return !in.bad();
}

void OB::StripNameSuffixes() {
    TRACE_OP(1, "OB::StripNameSuffixes");
    for (ListNode<Item*>* node = items.head; node; node = node->next)
        node->value->StripNameSuffix();
}

bool OB::Write(std::ostream& out) const {
    TRACE_OP(1, "OB::Write");
    // The newest version is written whatever version was read, so a version 1 file is saved as
    // version 2.
    out << NewestVersion << '\n';
    for (ListNode<Item*>* node = items.head; node; node = node->next) {
        if (!node->value->Write(out, 0))
            return false;
    }
    return out.good();
}

bool RejectData() {
    TRACE_OP(1, "RejectData");
    qx::_data_error = true;
    return false;
}
