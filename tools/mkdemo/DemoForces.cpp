/*
 * Builds both armies of the Valcresse battle as two trees, one under a French group and one under
 * a German corps, and gives each counter either a starting hex or an arrival. Each tree grows from
 * the top down, because a formation or counter is attached through the pointer to its parent. On
 * the way the ids of the formations that later get orders, a release or a withdrawal are gathered
 * in DemoFormations. The hexes are matched by hand to the map and to the works and objectives of
 * the scenario, so moving one means checking the others.
 */
#include "DemoForces.h"

#include "CompoundItem.h"
#include "Counter.h"
#include "ItemTables.h"
#include "OB.h"
#include "UnitItem.h"
#include "UnitKinds.h"

#include <array>
#include <string>

namespace mkdemo {

namespace {

// Nation codes of the nation table.
constexpr int German = 0;
constexpr int British = 8;
// DemoScenario.cpp keeps its own copies of the French and German numbers for the holders of the
// objectives; the copies must change together.
constexpr int French = 9;

// A British brigade: four battalions and its machine-gun sections.
CompoundItem* BritishBrigade(ForceBuilder& b, CompoundItem* division, const std::string& name,
                             const std::array<const char*, 4>& battalions, int arrival) {
    // The brigade passes -1 for its nation, as the British code is given once, on the division
    // above it.
    CompoundItem* brigade = b.Formation(division, -1, EchelonG, name);
    for (const char* battalion : battalions)
        b.Unit(brigade, EchelonB, BritishInfantry, battalion, Arriving(arrival));
    // The machine guns take their name from the brigade, "25th Brigade MG" for example, and share
    // its arrival so that they enter with the battalions.
    b.Unit(brigade, EchelonC, BritishMG, name + " MG", Arriving(arrival));
    return brigade;
}

// Year and month are fixed, so OnThe(22, 14) is 14:00 on 22 September 1914.
Date OnThe(int day, int hour) {
    return Date(1914, 9, day, hour);
}

// ---- The Allied Powers ----

int FrenchDivision(ForceBuilder& b, CompoundItem* group, int& fixedRegiment) {
    // Returns the division's id and hands back that of the 244e RI through fixedRegiment, since
    // the regiment has a release and an order of its own. In each list of four places the last is
    // that of the machine guns.
    CompoundItem* division = b.Formation(group, -1, EchelonD, "61e Division");
    b.Unit(division, EchelonD, FrenchDivHQ, "QG 61e DI", At(22, 19));
    CompoundItem* north = b.Formation(division, -1, EchelonG, "121e Brigade");
    // The river line from the northern bridge to the ford: machine guns on the northern bridge with a
    // battalion in the trench behind it.
    AddRegiment(b, north, FrenchRegiment, "241e RI", {At(29, 4), At(28, 8), At(27, 10), At(30, 3)});
    // In the old fort on Cote 180, in reserve on the plateau and at Fontclaire; its machine guns hold the
    // ford.
    AddRegiment(b, north, FrenchRegiment, "242e RI", {At(19, 13), At(24, 14), At(12, 8), At(27, 11)});
    CompoundItem* south = b.Formation(division, -1, EchelonG, "122e Brigade");
    // The garrison of Valcresse.
    AddRegiment(b, south, FrenchRegiment, "243e RI", {At(28, 18), At(28, 17), At(27, 19), At(29, 18)});
    // Held at the railway bridge by corps orders until released.
    const uint32_t fixed = CounterFixed;
    // All four counters carry the flag, so no part of the regiment is free before the rest. The
    // release in DemoScenario.cpp is set for noon on the 22nd, and the order against Aubrevil
    // starts on turn 6.
    fixedRegiment = AddRegiment(b, south, FrenchRegiment, "244e RI",
                                {At(31, 24, fixed), At(30, 21, fixed), At(32, 27, fixed), At(31, 23, fixed)})
                        ->id;
    CompoundItem* artillery = b.Formation(division, -1, EchelonR, "41e RAC");
    b.Unit(artillery, EchelonB, FrenchGuns, "I/41e RAC", At(21, 16));
    b.Unit(artillery, EchelonB, FrenchGuns, "II/41e RAC", At(23, 21));
    b.Unit(artillery, EchelonB, FrenchGuns, "III/41e RAC", At(20, 12));
    b.Unit(division, EchelonC, FrenchCavalry, "Escadron divisionnaire", At(15, 31));
    b.Unit(division, EchelonC, FrenchSappers, "Cie 6/1 du Genie", At(26, 18));
    b.Unit(division, EchelonB, FrenchTrain, "Convoi administratif 61", At(12, 20));
    return division->id;
}

int BritishDivision(ForceBuilder& b, CompoundItem* group) {
    // Arrivals are registered before the units because Arriving takes the number that AddArrival
    // returns. Units given the same number form one column: this one enters at the western end of
    // the main road.
    const int first = b.AddArrival(OnThe(22, 8), 100, {0, 20});
    // The second brigade marches in through Fontclaire: it turns back when the village is lost.
    const int second = b.AddArrival(OnThe(22, 14), 100, {11, 0}, {12, 8});
    // Guns and sappers come in at (0, 27), the western end of the railway, not by the road the
    // first brigade uses.
    const int guns = b.AddArrival(OnThe(22, 16), 80, {0, 27});
    const int last = b.AddArrival(OnThe(23, 6), 100, {0, 20});

    // The British code has to be given here, because the group above is French; the other
    // divisions pass -1.
    CompoundItem* division = b.Formation(group, British, EchelonD, "9th Division");
    b.Unit(division, EchelonD, BritishDivHQ, "9th Div HQ", Arriving(first));
    BritishBrigade(b, division, "25th Brigade",
                   {"1st Loamshire", "2nd Loamshire", "1st Fenland Rifles", "2nd Vale Fusiliers"}, first);
    BritishBrigade(b, division, "26th Brigade",
                   {"1st Wealdshire", "2nd Wealdshire", "1st Marcher Light Inf", "1st Downland Rgt"}, second);
    CompoundItem* artillery = b.Formation(division, -1, EchelonR, "9th Div Artillery");
    b.Unit(artillery, EchelonB, BritishGuns, "XXXIII Bde RFA", Arriving(guns));
    b.Unit(artillery, EchelonB, BritishGuns, "XXXIV Bde RFA", Arriving(guns));
    b.Unit(artillery, EchelonB, BritishHowitzers, "XXXV How Bde RFA", Arriving(guns));
    b.Unit(division, EchelonC, BritishSappers, "63rd Field Coy RE", Arriving(guns));
    b.Unit(division, EchelonC, BritishCavalry, "B Sqn Loamshire Yeomanry", Arriving(last));
    b.Unit(division, EchelonB, BritishTrain, "9th Div Train", Arriving(last));
    return division->id;
}

void AlliedPowers(ForceBuilder& b, DemoFormations& formations) {
    // A null parent makes this the top of the Allied tree.
    CompoundItem* group = b.Formation(nullptr, French, EchelonK, "Groupement de Valcresse");
    b.Unit(group, EchelonK, FrenchCorpsHQ, "QG Groupement", At(7, 21));
    b.Unit(group, EchelonB, FrenchLorries, "Convoi automobile", At(4, 20));
    // One call fills two fields: the return value is the division's id, and the regiment's is
    // written through the reference.
    formations.frenchDivision = FrenchDivision(b, group, formations.frenchFixedRegiment);
    formations.britishDivision = BritishDivision(b, group);
}

// ---- The Central Powers ----

int GermanFirstDivision(ForceBuilder& b, CompoundItem* corps, DemoFormations& formations) {
    CompoundItem* division = b.Formation(corps, -1, EchelonD, "47. Reserve-Division");
    b.Unit(division, EchelonD, GermanDivHQ, "Stab 47. RD", At(41, 18));
    CompoundItem* north = b.Formation(division, -1, EchelonG, "93. Res-Inf-Brigade");
    // The brigade is noted apart from its division because it has its own orders: the northern
    // bridge at (30, 3) from turn 1 and Fontclaire at (12, 8) from turn 6, while the division is
    // sent over the great bridge.
    formations.germanNorthBrigade = north->id;
    // Facing the ford, and at the eastern end of the northern bridge.
    AddRegiment(b, north, GermanRegiment, "RIR 217", {At(31, 5), At(29, 8), At(28, 11), At(30, 7)});
    AddRegiment(b, north, GermanRegiment, "RIR 218", {At(31, 4), At(36, 12), At(34, 15), At(31, 4)});
    CompoundItem* south = b.Formation(division, -1, EchelonG, "94. Res-Inf-Brigade");
    // At the eastern end of the great bridge and in Aubrevil.
    AddRegiment(b, south, GermanRegiment, "RIR 219", {At(30, 18), At(30, 17), At(31, 18), At(30, 18)});
    // Between the river and the canal, facing the railway bridge.
    AddRegiment(b, south, GermanRegiment, "RIR 220", {At(33, 22), At(33, 24), At(34, 28), At(32, 22)});
    CompoundItem* artillery = b.Formation(division, -1, EchelonR, "RFAR 47");
    // Both German batteries stand on hexes that the scenario marks as improved, (38, 17) and (39,
    // 20); moved here alone, they would leave their works behind.
    b.Unit(artillery, EchelonB, GermanGuns, "I./RFAR 47", At(38, 17));
    b.Unit(artillery, EchelonB, GermanGuns, "II./RFAR 47", At(39, 20));
    CompoundItem* horse = b.Formation(division, -1, EchelonR, "Res-Kav-Abt 47");
    b.Unit(horse, EchelonC, GermanCavalry, "1./RKA 47", At(44, 33));
    b.Unit(horse, EchelonC, GermanCavalry, "2./RKA 47", At(41, 36));
    // The two squadrons have a formation of their own so that the withdrawal on the second morning
    // can name them by one id and leave the rest of the division in place.
    formations.germanCavalry = horse->id;
    b.Unit(division, EchelonC, GermanPioneers, "Res-Pi-Kp 47", At(34, 19));
    b.Unit(division, EchelonB, GermanTrain, "Fuhrpark-Kol 47", At(46, 18));
    return division->id;
}

int GermanSecondDivision(ForceBuilder& b, CompoundItem* corps) {
    // The whole division starts off the map. The first column enters by the main road at (59, 17),
    // the second by the railway at (59, 29) and the last by the Hautmesnil road at (59, 5).
    const int first = b.AddArrival(OnThe(22, 8), 100, {59, 17});
    const int second = b.AddArrival(OnThe(22, 12), 75, {59, 29});
    // The guns march with the second brigade: they come when it comes.
    const int guns = b.AddArrival(OnThe(22, 12), 0, {59, 29});
    const int last = b.AddArrival(OnThe(23, 6), 100, {59, 5});

    CompoundItem* division = b.Formation(corps, -1, EchelonD, "48. Reserve-Division");
    b.Unit(division, EchelonD, GermanDivHQ, "Stab 48. RD", Arriving(first));
    CompoundItem* north = b.Formation(division, -1, EchelonG, "95. Res-Inf-Brigade");
    AddRegiment(b, north, GermanRegiment, "RIR 221",
                {Arriving(first), Arriving(first), Arriving(first), Arriving(first)});
    AddRegiment(b, north, GermanRegiment, "RIR 222",
                {Arriving(first), Arriving(first), Arriving(first), Arriving(first)});
    CompoundItem* south = b.Formation(division, -1, EchelonG, "96. Res-Inf-Brigade");
    AddRegiment(b, south, GermanRegiment, "RIR 223",
                {Arriving(second), Arriving(second), Arriving(second), Arriving(second)});
    AddRegiment(b, south, GermanRegiment, "RIR 224",
                {Arriving(second), Arriving(second), Arriving(second), Arriving(second)});
    CompoundItem* artillery = b.Formation(division, -1, EchelonR, "RFAR 48");
    b.Unit(artillery, EchelonB, GermanGuns, "I./RFAR 48", Arriving(guns));
    b.Unit(artillery, EchelonB, GermanGuns, "II./RFAR 48", Arriving(guns));
    b.Unit(division, EchelonC, GermanCavalry, "Res-Kav-Esk 48", Arriving(last));
    b.Unit(division, EchelonC, GermanPioneers, "Res-Pi-Kp 48", Arriving(last));
    b.Unit(division, EchelonB, GermanTrain, "Fuhrpark-Kol 48", Arriving(last));
    return division->id;
}

void CentralPowers(ForceBuilder& b, DemoFormations& formations) {
    CompoundItem* corps = b.Formation(nullptr, German, EchelonK, "XXIV. Reservekorps");
    b.Unit(corps, EchelonK, GermanCorpsHQ, "Gen-Kdo XXIV. RK", At(52, 17));
    b.Unit(corps, EchelonB, GermanHeavies, "I./Fussa-Rgt 14", At(43, 20));
    b.Unit(corps, EchelonB, GermanLorries, "Kraftwagen-Kol XXIV", At(56, 17));
    formations.germanFirstDivision = GermanFirstDivision(b, corps, formations);
    formations.germanSecondDivision = GermanSecondDivision(b, corps);
}

} // namespace

// Gives back ids and not pointers, because the scenario writes this order of battle to disk, loads
// it into another object and looks the formations up there. The plan must outlive this call, as
// the counters are deployed from it after that.
DemoFormations BuildDemoForces(OB& ob, ForcePlan& plan) {
    ForceBuilder builder(ob, plan);
    DemoFormations formations{};
    AlliedPowers(builder, formations);
    CentralPowers(builder, formations);
    // Comes after both trees are complete, and before the caller writes the order of battle or
    // uses the plan.
    builder.Finish();
    return formations;
}

} // namespace mkdemo
