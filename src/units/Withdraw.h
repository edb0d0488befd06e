#pragma once
// On a date a formation leaves the battle.
#include "Date.h"

#include <iosfwd>

class Item;
class OB;

class Withdraw {
public:
    Withdraw();
    Withdraw(const Date& when, int percent, Item* withdrawn);

    bool Read(std::istream& in, const OB& ob);
    bool Write(std::ostream& out) const;

    Date date;
    int probability = 100;
    Item* formation = nullptr;
};
