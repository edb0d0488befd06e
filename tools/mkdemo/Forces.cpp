/*
 * Builds an order of battle in memory and, beside it, the plan of where its units start. Formation
 * and Unit both hand their new item to Append, which numbers it and hangs it under its parent, so
 * parents must be created before their children. Unit then files the id in the shared ForcePlan,
 * either as a placed unit or in an arrival group that AddArrival made earlier. Finish comes last,
 * when no more ids will be handed out.
 */
#include "Forces.h"

#include "CompoundItem.h"
#include "ItemTables.h"
#include "OB.h"
#include "UnitItem.h"

#include <stdexcept>
#include <string>

namespace mkdemo {

// The brigade must not be null, because the nation of -1 is looked up in it. If the regiment gets
// id 10, its battalions get 11 to 13 and its machine guns 14.
CompoundItem* AddRegiment(ForceBuilder& builder, CompoundItem* brigade, const RegimentShape& shape,
                          const std::string& name, const std::array<Where, 4>& where) {
    CompoundItem* regiment = builder.Formation(brigade, -1, EchelonR, name);
    for (std::size_t i = 0; i < shape.battalionPrefixes.size(); ++i)
        builder.Unit(regiment, EchelonB, shape.battalion, shape.battalionPrefixes[i] + name, where[i]);
    builder.Unit(regiment, EchelonC, shape.machineGuns, shape.machineGunPrefix + name, where[3]);
    return regiment;
}

// Clearing first lets the ids start at 1 without meeting items left in the order of battle. The
// plan is not cleared.
ForceBuilder::ForceBuilder(OB& ob, ForcePlan& plan) : ob_(ob), plan_(plan) {
    ob_.Clear();
}

// Groups are only ever appended, so a returned index keeps naming the same group.
int ForceBuilder::AddArrival(const Date& date, int probability, HexXY hex, HexXY condition) {
    plan_.arrivals.push_back(Arrival{date, probability, hex, condition, {}});
    return static_cast<int>(plan_.arrivals.size()) - 1;
}

void ForceBuilder::Append(CompoundItem* parent, Item* item) {
    item->id = nextId_++;
    if (!ob_.Add(parent, item))
        throw std::runtime_error(std::string("id ") + std::to_string(item->id) + " is taken");
}

// The count is the next free id, not the number of items: after ids 1 to 5 it is 6.
void ForceBuilder::Finish() {
    ob_.version = OB::NewestVersion;
    ob_.idCount = nextId_;
}

CompoundItem* ForceBuilder::Formation(CompoundItem* parent, int nation, int echelon,
                                      const std::string& name) {
    // A null parent skips this check, but then the nation must be 0 or more, since -1 would be
    // read from the parent.
    if (parent && !parent->MayHold(echelon))
        throw std::runtime_error(name + " cannot stand in " + parent->name.c_str());
    auto* formation = new CompoundItem(nation >= 0 ? nation : parent->nation, echelon, parent, true, 0);
    formation->name = name.c_str();
    Append(parent, formation);
    return formation;
}

UnitItem* ForceBuilder::Unit(CompoundItem* parent, int echelon, const UnitKind& kind, const std::string& name,
                             const Where& where) {
    auto* unit = new UnitItem(parent->nation, echelon, parent);
    unit->name = name.c_str();
    unit->second = kind.equipment;
    unit->type = kind.type;
    unit->mobility = kind.mobility;
    unit->strength = kind.strength;
    unit->morale = kind.morale;
    unit->hardAttack = kind.hardAttack;
    unit->hardRange = kind.hardRange;
    unit->softAttack = kind.softAttack;
    unit->softRange = kind.softRange;
    unit->softMinRange = kind.softMinRange;
    unit->defence = kind.defence;
    unit->assault = kind.assault;
    unit->speed = kind.speed;
    unit->flags = kind.flags;
    Append(parent, unit);
    // A negative index means the unit starts on the map. With two groups, 0 and 1 are valid and 2
    // throws.
    if (where.arrival >= 0) {
        if (where.arrival >= static_cast<int>(plan_.arrivals.size()))
            throw std::runtime_error(name + " names an arrival group that does not exist");
        plan_.arrivals[static_cast<std::size_t>(where.arrival)].unitIds.push_back(unit->id);
    } else {
        plan_.placed.push_back({unit->id, where.hex, where.flags});
    }
    return unit;
}

} // namespace mkdemo
