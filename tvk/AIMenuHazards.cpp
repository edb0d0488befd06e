#include "AIMenu.h"

bool AIMenu::CheckAAFire(Counter&, int, int) {
    return false;
}

bool AIMenu::CheckDisruption(const int*, int, int, int) {
    return false;
}

bool AIMenu::CheckInterdiction(int, int) {
    return false;
}

bool AIMenu::CheckMines(const int*, int, int, int) {
    return false;
}
