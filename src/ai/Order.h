#pragma once
// The A/I's order for one organisation: where it goes or that it holds, where its units stand, its
// headquarters and the line it is to form; and a side's list of them.
#include "Bounding.h"
#include "CharString.h"
#include "Counter.h"
#include "List.h"

#include <cstdint>
#include <iosfwd>

class Item;
class OB;

enum OrderFlag : uint32_t {
    OrderActive = 0x1,
    XHoldOrder = 0x2,
    OrderDirect = 0x4,
    XParentOrder = 0x8,
    OrderFlagsKnown = 0xF
};

class Order {
public:
    Order();
    // The octant runs from the box centre to the destination; the second box and the front stay empty.
    Order(Item* organisation, int x, int y, int xmin, int xmax, int ymin, int ymax, const Counter& hq,
          int hqX, int hqY, uint32_t flags);

    HexPair CentreOfBox() const;
    HexPair CentreOfSecondBox() const;
    // "HAD P" with a "-" for each flag that is clear, as the A/I log prints it.
    CharString FlagText() const;
    bool HasDestination() const { return destination.x != -1 || destination.y != -1; }
    // The organisation id is read by the caller (it decides what an unknown id means); the rest of the
    // line here. False when the stream failed or the headquarters counter is refused.
    bool Read(std::istream& in, const OB& ob, int fileVersion);
    void SetDestination(int x, int y);
    void SetFront(HexPair end0, HexPair end1);
    void SetHQ(const Counter& counter, int x, int y);
    // One line without its line end.
    bool Write(std::ostream& out) const;

    Item* organisation = nullptr;
    HexPair destination;
    BoundingBox box;
    BoundingBox secondBox;
    HexPair front0;
    HexPair front1;
    Counter hq;
    HexPair hqAt;
    int octant = 0;
    uint32_t flags = 0;

private:
    void OctantToDestination();
};

// A side's orders in list order; the set owns its nodes.
struct OrderSet : List<Order> {
    OrderSet() = default;
    ~OrderSet() { ListFreeAll(*this); }
    OrderSet(const OrderSet&) = delete;
    OrderSet& operator=(const OrderSet&) = delete;

    // The first order of the organisation; removes and frees it. Delete is true when one went.
    static bool Delete(const Item* organisation, OrderSet& set);
    static Order* Find(const Item* organisation, const OrderSet& set);
};
