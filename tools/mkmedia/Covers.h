#pragma once
// Cover pictures drawn on a hex (woods, orchards, settlements, fields ...), shared by the 2D feature
// sheet and the 3D cover sheets. The painter's origin is the hex centre; open is the set of directions
// a road passes through (0 for the plain cover).
#include "Media.h"

enum CoverKind {
    CoverForest,
    CoverOrchard,
    CoverBrush,
    CoverJungle,
    CoverRough,
    CoverBroken,
    CoverVillage,
    CoverTown,
    CoverCity,
    CoverIndustrial,
    CoverSwamp,
    CoverMarsh,
    CoverField,
    CoverVineyard,
    CoverBocage,
    CoverBeach,
    CoverWater,
    CoverRubble,
    CoverRubbleCity,
    CoverImpassable,
};

struct CoverStyle {
    HexGeo g;
    double k;
    int condition;
    int open;      // directions left free for roads
    double lift;   // 3D: how far objects stand up (0 in 2D)
    double squash; // 3D: vertical squeeze of the ground plan (1 in 2D)
};

void PaintCover(QPainter& p, CoverKind kind, const CoverStyle& s, Rng& rng);
// Full-hex bridges along an axis (0 Up-Down, 1 Up Right-Down Left, 2 Down Right-Up Left).
enum BridgeKind { BridgeRoad, BridgeTrail, BridgePontoon };
void PaintHexBridge(QPainter& p, BridgeKind kind, int axis, bool damaged, const HexGeo& g, double k);
void PaintShadeRow2D(QPainter& p, const Cell& c, const HexGeo& g);
