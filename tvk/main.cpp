// The game.
#include "Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    return Application().Run(std::vector<std::string>(argv + 1, argv + argc));
}
