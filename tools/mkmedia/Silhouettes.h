#pragma once
// Side-view silhouettes of men, horses, vehicles, guns, aircraft and ships, facing right, standing on
// y = 0 and about 26 x 16 at k = 1; drawn by the icons, the 3D pictures and the unit pictures.
#include <QColor>
#include <QPainter>

enum SilhouetteKind {
    SilSoldier,
    SilSkier,
    SilCyclist,
    SilRider,
    SilMotorcycle,
    SilTruck,
    SilSoftHalftrack,
    SilArmouredCar,
    SilHalftrack,
    SilCarrier,
    SilTank,
    SilFieldGun,
    SilSPGun,
    SilRocketLauncher,
    SilRocketTruck,
    SilSPRocket,
    SilATGun,
    SilTankDestroyer,
    SilEngineer,
    SilAAGun,
    SilAATruck,
    SilAAHalftrack,
    SilAATracked,
    SilMachineGun,
    SilPackMule,
    SilMortar,
    SilParatrooper,
    SilCommando,
    SilHeavyAA,
    SilHeavyGun,
    SilTrain,
    SilShip,
    SilPlane,
    SilReconPlane,
    SilHelicopter,
    SilWagon,
    SilFlag,
    SilPortee,
    SilTowedGun,
    SilMotorGun,
    SilCount
};

struct SilhouetteStyle {
    QColor body;             // the main fill
    QColor detail;           // wheels, tracks, weapons
    QColor outline;          // a thin rim so the shape reads on any ground
    int variant;             // small differences between pictures of one kind
    QColor lower = QColor(); // trousers, when they differ from the coat
    QColor head = QColor();  // helmet or cap
};

void PaintSilhouette(QPainter& p, SilhouetteKind kind, double k, const SilhouetteStyle& style);
