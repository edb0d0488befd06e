#pragma once
// The title's rule tables: the era's defaults with the movement costs, terrain heights and combat
// modifiers of a First World War battlefield filled in.
class Pdata;

namespace mkdemo {

// Starts from the defaults (the title's era must be set) and fills in the tables.
void FillRules(Pdata& rules);

} // namespace mkdemo
