#pragma once
// The one mapping from a unit's kind to the sheet cell that pictures it: the symbol of the 2D sheets, the
// icon drawn instead when unit icons are on, and the 3D picture row. Pure functions of the counter (its
// flags and unit record), the unit's side and the title's era.
class Counter;

// The cell of the 2D symbol sheets; small for the zoom-out sheet.
int SymbolIndex(const Counter& counter, bool small);
// The cell of the icons, which stand in the symbol sheets' lower rows by side.
int IconIndex(const Counter& counter);
// The first cell of the 3D picture row; the facing's direction index is added by the caller.
int Counter3DIndex(const Counter& counter);
