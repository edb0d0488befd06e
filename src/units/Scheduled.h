#pragma once
// The A/I's reinforcement plans: a group due on a date with a probability, named operations of such
// groups, and strategies that choose among operations on a decision date.
#include "CharString.h"
#include "Date.h"
#include "List.h"
#include "Reinforce.h"

#include <iosfwd>

class Scheduled : public Reinforce {
public:
    Scheduled();
    Scheduled(const Reinforce& group, const Date& when, int percent);

    bool Read(std::istream& in, const OB& ob, int fileVersion);
    bool Write(std::ostream& out) const;

    Date date;
    int probability = 100; // percent
};

class Operation {
public:
    static constexpr int MaxGroups = 1000;

    Operation();
    explicit Operation(const CharString& operationName);
    Operation(const Operation& other);
    Operation& operator=(const Operation& other);
    ~Operation();

    // From the start of the name line.
    bool Read(std::istream& in, const OB& ob, int fileVersion);
    bool Write(std::ostream& out) const;

    List<Scheduled> scheduled;
    CharString name;
};

class Strategy {
public:
    static constexpr int MaxOperations = 1000;

    Strategy();
    Strategy(const CharString& strategyName, int strategySide, const Date& decision);
    Strategy(const Strategy& other);
    Strategy& operator=(const Strategy& other);
    ~Strategy();

    bool Read(std::istream& in, const OB& ob, int fileVersion);
    bool Write(std::ostream& out) const;

    CharString name;
    int side = -1;
    Date date; // of the decision
    List<Operation> operations;
};
