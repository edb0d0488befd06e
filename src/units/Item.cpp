/*
 * Supplies the base behaviour of a tree node: neutral defaults for the virtual questions, walks up
 * the parent links, and helpers for name text. The walks answer questions of command, depth and
 * containment without looking at children, so their results depend on correct parent links.
 */
#include "Item.h"

#include "CompoundItem.h"
#include "Logging.h"
#include "Misc.h"

#include <cctype>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace {

std::string Lower(const char* text) {
    std::string lower(text);
    // tolower accepts only unsigned char values and EOF, so a negative char must be converted
    // first.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

Item::Item(int itemNation, int itemEchelon, CompoundItem* itemParent)
    : nation(itemNation), echelon(itemEchelon), parent(itemParent) {
    TRACE_OP(4, "Item::Item");
}

void Item::AddStrength(int[StrengthClassCount], int&) const {
    TRACE_OP(4, "Item::AddStrength");
}

CompoundItem* Item::CommandItem() const {
    TRACE_OP(4, "Item::CommandItem");
    // The walk starts at the parent, so a formation is never its own command item, even when it
    // has a headquarters.
    for (CompoundItem* formation = parent; formation; formation = formation->parent) {
        if (formation->IsCommand() && formation->HasHQ())
            return formation;
    }
    return nullptr;
}

CharString Item::CommandName() const {
    TRACE_OP(4, "Item::CommandName");
    const CompoundItem* formation = CommandItem();
    return formation ? formation->name : CharString("Independent Unit");
}

bool Item::Contains(const Item* other) const {
    TRACE_OP(4, "Item::Contains");
    for (const Item* item = other; item; item = item->parent) {
        if (item == this)
            return true;
    }
    return false;
}

int Item::Depth() const {
    TRACE_OP(4, "Item::Depth");
    int depth = 0;
    for (const CompoundItem* formation = parent; formation; formation = formation->parent)
        ++depth;
    return depth;
}

Item* Item::Find(int itemId) {
    TRACE_OP(4, "Item::Find");
    return id == itemId ? this : nullptr;
}

void Item::FindByName(const char* pattern, List<Item*>& found) {
    TRACE_OP(4, "Item::FindByName");
    const std::string lowerPattern = Lower(pattern);
    const std::string lowerName = Lower(name);
    // The wildcard match runs only if the plain search fails. An empty pattern is found in every
    // name, so it appends the item.
    if (lowerName.find(lowerPattern) != std::string::npos ||
        WildcardMatch(lowerPattern.c_str(), lowerName.c_str()))
        ListAppend(found, this);
}

int Item::FormationValue() const {
    return 0;
}

bool Item::HasHQ() const {
    return false;
}

void Item::Indent(std::ostream& out, int depth) {
    TRACE_OP(4, "Item::Indent");
    for (int i = 0; i < depth; ++i)
        out << "  ";
}

bool Item::IsCommand() const {
    return false;
}

bool Item::IsCompanyOrPlatoon() const {
    return echelon == EchelonC || echelon == EchelonP;
}

bool Item::IsUnderCommand(const Item* other) const {
    TRACE_OP(4, "Item::IsUnderCommand");
    // Identity is tested before the headquarters, so a formation with a headquarters still counts
    // as commanding what lies below it. Another item with a headquarters on the way up, the
    // starting item included, ends the walk with false.
    for (const Item* item = other; item; item = item->parent) {
        if (item == this)
            return true;
        if (item->HasHQ())
            return false;
    }
    return false;
}

bool Item::IsUnit() const {
    return false;
}

bool Item::IsUpperCase() const {
    return true;
}

int Item::MaxId() const {
    return id;
}

bool Item::ReadLineText(std::istream& in, CharString& text) {
    TRACE_OP(4, "Item::ReadLineText");
    text = "";
    const int eof = std::char_traits<char>::eof();
    // One character is dropped, whatever it is; a line end stays for GetLine, which then yields an
    // empty text.
    if (in.peek() != '\n' && in.peek() != eof)
        in.get();
    // A file that ends here without a final line end is a valid empty text, not a failure.
    if (in.peek() == eof)
        return true;
    text.GetLine(in, '\n');
    // A line ending in several carriage returns keeps none of them: the name written back ends in none.
    std::string line(text.c_str());
    if (!line.empty() && line.back() == '\r') {
        line.erase(line.find_last_not_of('\r') + 1);
        text = line.c_str();
    }
    return !in.fail();
}

void Item::SetMorale(int) {}

void Item::SetNation(int newNation) {
    nation = newNation;
}

void Item::StripNameSuffix() {
    TRACE_OP(4, "Item::StripNameSuffix");
    const char* colon = std::strchr(name, ':');
    if (!colon)
        return;
    // The text before the first colon is kept, less one blank: "Alpha : x" becomes "Alpha".
    std::string kept(name.c_str(), static_cast<std::size_t>(colon - name.c_str()));
    if (!kept.empty() && kept.back() == ' ')
        kept.pop_back();
    name = kept.c_str();
}

void Item::WriteNation(std::ostream& out) const {
    TRACE_OP(4, "Item::WriteNation");
    if (!parent || parent->nation != nation)
        out << NationKeyword(nation) << ' ';
}
