#pragma once
// Building an order of battle in code: formations and units with ids in creation order, each unit
// with the place where it starts the battle (a hex, or a reinforcement group that brings it later).
#include "Date.h"
#include "MapPainter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CompoundItem;
class Item;
class OB;
class UnitItem;

namespace mkdemo {

// The combat data of one kind of unit; every unit of the kind gets its own name.
struct UnitKind {
    const char* equipment; // the text after the name's comma
    int type;
    int mobility;
    int strength;
    int morale;
    int hardAttack;
    int hardRange;
    int softAttack;
    int softRange; // for an HQ its command range, for a supply unit its reach
    int softMinRange;
    int defence;
    int assault;
    int speed;
    uint32_t flags;
};

// An infantry regiment: three battalions and a machine-gun company, named by prefixes to the
// regiment's name.
struct RegimentShape {
    const UnitKind& battalion;
    const UnitKind& machineGuns;
    std::array<const char*, 3> battalionPrefixes;
    const char* machineGunPrefix;
};

// Where a unit starts: on the map (with its counter's state flags) or in an arrival group.
struct Where {
    HexXY hex{-1, -1};
    int arrival = -1;
    uint32_t flags = 0;
};

inline Where At(int x, int y, uint32_t flags = 0) {
    return Where{{x, y}, -1, flags};
}

inline Where Arriving(int arrival) {
    return Where{{-1, -1}, arrival, 0};
}

// A group of reinforcements due on a date. A condition hex (an objective) cancels the group when the
// enemy holds it at the time.
struct Arrival {
    Date date;
    int probability;
    HexXY hex;
    HexXY condition{-1, -1};
    std::vector<int> unitIds;
};

struct PlacedUnit {
    int unitId;
    HexXY hex;
    uint32_t flags;
};

struct ForcePlan {
    std::vector<PlacedUnit> placed;
    std::vector<Arrival> arrivals;
};

class ForceBuilder {
public:
    ForceBuilder(OB& ob, ForcePlan& plan);
    ForceBuilder(const ForceBuilder&) = delete;
    ForceBuilder& operator=(const ForceBuilder&) = delete;

    // The index of a new, still empty arrival group.
    int AddArrival(const Date& date, int probability, HexXY hex, HexXY condition = {-1, -1});
    // A top-level formation when parent is null; a nation of -1 takes the parent's.
    CompoundItem* Formation(CompoundItem* parent, int nation, int echelon, const std::string& name);
    // Ends the building: the order of battle learns its id count.
    void Finish();
    UnitItem* Unit(CompoundItem* parent, int echelon, const UnitKind& kind, const std::string& name,
                   const Where& where);

private:
    void Append(CompoundItem* parent, Item* item);

    OB& ob_;
    ForcePlan& plan_;
    int nextId_ = 1;
};

// The regiment's battalions start at the first three places, its machine guns at the fourth.
CompoundItem* AddRegiment(ForceBuilder& builder, CompoundItem* brigade, const RegimentShape& shape,
                          const std::string& name, const std::array<Where, 4>& where);

} // namespace mkdemo
