// Stands in for the unit list dialog of the reinforcement layer until it is built.
#include "ReinfMenu.h"

void ReinfMenu::ShowCounterList(const List<Counter>&) {}
