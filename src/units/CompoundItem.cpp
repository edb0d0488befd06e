/*
 * Implements the inner nodes of the unit tree: most operations apply to the formation itself and
 * then pass down to its children, depth first and in list order. Read and Write mirror each other,
 * with the child list between "Begin" and "End". A formation's Read consumes the nation and token
 * of each child, creates it and lets it read the rest of its own text.
 */
#include "CompoundItem.h"

#include "Logging.h"
#include "OB.h"
#include "UnitItem.h"

#include <algorithm>
#include <istream>
#include <ostream>

CompoundItem::CompoundItem(int itemNation, int itemEchelon, CompoundItem* itemParent, bool isUpperCase,
                           int value)
    : Item(itemNation, itemEchelon, itemParent), upperCase(isUpperCase), formationValue(value) {
    TRACE_OP(3, "CompoundItem::CompoundItem");
}

CompoundItem::~CompoundItem() {
    TRACE_OP(3, "CompoundItem::~CompoundItem");
    // The list holds plain pointers, so each child must be deleted before the nodes are freed;
    // each child formation deletes its own children in turn.
    for (ListNode<Item*>* node = children.head; node; node = node->next)
        delete node->value;
    ListFreeAll(children);
}

void CompoundItem::AddStrength(int tallies[StrengthClassCount], int& units) const {
    TRACE_OP(4, "CompoundItem::AddStrength");
    // The formation adds nothing of its own; the totals come from its children.
    for (ListNode<Item*>* node = children.head; node; node = node->next)
        node->value->AddStrength(tallies, units);
}

Item* CompoundItem::Find(int itemId) {
    TRACE_OP(4, "CompoundItem::Find");
    if (id == itemId)
        return this;
    for (ListNode<Item*>* node = children.head; node; node = node->next) {
        if (Item* item = node->value->Find(itemId))
            return item;
    }
    return nullptr;
}

void CompoundItem::FindByName(const char* pattern, List<Item*>& found) {
    TRACE_OP(4, "CompoundItem::FindByName");
    // The formation is tested before its children, so parents precede their descendants in the
    // result.
    Item::FindByName(pattern, found);
    for (ListNode<Item*>* node = children.head; node; node = node->next)
        node->value->FindByName(pattern, found);
}

int CompoundItem::FormationValue() const {
    return formationValue;
}

bool CompoundItem::HasHQ() const {
    TRACE_OP(4, "CompoundItem::HasHQ");
    // Only direct children count; an HQ inside a subordinate formation does not.
    for (ListNode<Item*>* node = children.head; node; node = node->next) {
        if (node->value->IsUnit() && static_cast<const UnitItem*>(node->value)->IsHQ())
            return true;
    }
    return false;
}

bool CompoundItem::IsCommand() const {
    TRACE_OP(4, "CompoundItem::IsCommand");
    // The parent test must precede the look at its echelon, as a top formation has none.
    return echelon >= EchelonKG || !parent || parent->echelon <= EchelonK;
}

bool CompoundItem::IsUpperCase() const {
    return upperCase;
}

int CompoundItem::MaxId() const {
    TRACE_OP(4, "CompoundItem::MaxId");
    int highest = id;
    for (ListNode<Item*>* node = children.head; node; node = node->next)
        highest = std::max(highest, node->value->MaxId());
    return highest;
}

bool CompoundItem::MayHold(int childEchelon) const {
    // A higher echelon number stands lower in the hierarchy, so a child needs at least the number
    // of its parent. Formations from EchelonKG to EchelonTF are exempt and take any child.
    return childEchelon >= echelon || (echelon >= EchelonKG && echelon <= EchelonTF);
}

// The formation line after its nation and token, then "Begin", the children and "End". The end of the
// stream ends the child list as "End" does; an item cut short fails.
bool CompoundItem::Read(std::istream& in) {
    TRACE_OP(4, "CompoundItem::Read");
    // The depth limit bounds the recursion through child->Read.
    if (!(in >> id) || !OB::ClaimId(id) || Depth() >= OB::MaxDepth)
        return RejectData();
    // Data before format 2 has no formation value on the line, so it stays 0.
    formationValue = 0;
    if (OB::formatVersion >= 2 && !(in >> formationValue))
        return RejectData();
    if (!ReadLineText(in, name))
        return RejectData();
    // Summed before a blank name is replaced, so that the sum covers the text as read.
    OB::AddTextToSum(name);
    if (name.IsBlank())
        name = "<Blank>";
    CharString word;
    if (!(in >> word) || word != "Begin")
        return RejectData();
    while (in >> word) {
        if (word == "End")
            return true;
        OB::AddTextToSum(word);
        // A child takes its parent's nation unless a nation keyword precedes its token.
        int childNation = nation;
        const int keywordNation = NationFromKeyword(word);
        if (keywordNation >= 0) {
            childNation = keywordNation;
            if (!(in >> word))
                return RejectData();
        }
        Item* child = ItemFactory(childNation, word, this);
        if (!child)
            return RejectData();
        if (!MayHold(child->echelon)) {
            // The child is not in the list yet, so nobody else would free it.
            delete child;
            return RejectData();
        }
        // Appended before it is read, so that a child whose Read fails is still owned and freed by
        // this formation.
        ListAppend(children, child);
        if (!child->Read(in))
            return false;
    }
    // Running out of input also ends the loop and counts as success; only a stream gone bad is
    // rejected.
    return !in.bad() || RejectData();
}

void CompoundItem::SetMorale(int morale) {
    TRACE_OP(4, "CompoundItem::SetMorale");
    for (ListNode<Item*>* node = children.head; node; node = node->next)
        node->value->SetMorale(morale);
}

void CompoundItem::SetNation(int newNation) {
    TRACE_OP(4, "CompoundItem::SetNation");
    Item::SetNation(newNation);
    for (ListNode<Item*>* node = children.head; node; node = node->next)
        node->value->SetNation(newNation);
}

void CompoundItem::StripNameSuffix() {
    TRACE_OP(4, "CompoundItem::StripNameSuffix");
    Item::StripNameSuffix();
    for (ListNode<Item*>* node = children.head; node; node = node->next)
        node->value->StripNameSuffix();
}

bool CompoundItem::Write(std::ostream& out, int depth) const {
    TRACE_OP(4, "CompoundItem::Write");
    Indent(out, depth);
    WriteNation(out);
    // The formation value is written in every case, so the text suits a Read with formatVersion 2
    // or higher.
    out << FormationToken(echelon, IsUpperCase() || echelon == EchelonAG) << ' ' << id << ' '
        << formationValue << ' ' << name << '\n';
    Indent(out, depth + 1);
    out << "Begin\n";
    for (ListNode<Item*>* node = children.head; node; node = node->next) {
        if (!node->value->Write(out, depth + 1))
            return false;
    }
    Indent(out, depth + 1);
    out << "End\n";
    return out.good();
}
