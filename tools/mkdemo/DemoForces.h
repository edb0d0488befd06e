#pragma once
// The two sides of the Valcresse battle, September 1914: the French 61e Division and the British
// 9th Division of the Groupement de Valcresse against the German XXIV. Reservekorps.
#include "Forces.h"

class OB;

namespace mkdemo {

// The formations that the scenario's schedule names, by id.
struct DemoFormations {
    int frenchDivision;
    int frenchFixedRegiment; // held in place until released
    int germanFirstDivision;
    int germanNorthBrigade; // the 47th's brigade facing the ford and the northern bridge
    int germanSecondDivision;
    int germanCavalry; // withdrawn on the second day
    int britishDivision;
};

DemoFormations BuildDemoForces(OB& ob, ForcePlan& plan);

} // namespace mkdemo
