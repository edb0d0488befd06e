#pragma once
// The engine object the programs and tests create: the most derived layer of the chain.
#include "AIMove.h"

#include <iosfwd>

class Control : public AIMove {
public:
    Control();
    ~Control() override;

    // Starts a battle from a scenario text with the player's optional rules; the opening report goes
    // to report when given.
    bool New(std::istream& in, int aiFlags, int rules, CharString* report = nullptr);
    // A saved battle's body.
    bool Read(std::istream& in);
    bool Write(std::ostream& out) const;
};
