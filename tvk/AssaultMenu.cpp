#include "AssaultMenu.h"

AssaultMenu::AssaultMenu(WindowServices services) : UnitsMenu(std::move(services)) {}

AssaultMenu::~AssaultMenu() = default;
