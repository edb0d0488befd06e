#pragma once
// Where the multi-player layer's action messages go: to the peer, the recording log or the e-mail turn
// in the play modes that have one. Outside them the silent sender drops every message.
#include "CharString.h"

#include <vector>

class Item;

struct HexXY {
    int x;
    int y;
};

class ActionSender {
public:
    virtual ~ActionSender() = default;
    virtual void AirMission(int x, int y, int airPosition, int counter) = 0;
    virtual void Assault(int x, int y, bool charge) = 0;
    virtual void Attachments(int side) = 0;
    virtual void Bomb(int x, int y) = 0;
    virtual void DeleteOrder(const Item* organisation) = 0;
    virtual void Fire(int position, int firerX, int firerY, int kind, int targetX, int targetY, int flag) = 0;
    virtual void FireResult(int firerX, int firerY, int targetX, int targetY) = 0;
    virtual void HexArea(int x, int y) = 0;
    virtual void HexCommand(int x, int y) = 0;
    virtual void HexList(const std::vector<HexXY>& hexes) = 0;
    virtual void HexRecord(int x, int y) = 0;
    virtual void HexReport(const CharString& text, int x, int y) = 0;
    virtual void HexReportAll(const CharString& text, int x, int y) = 0;
    virtual void HexState(int x, int y) = 0;
    virtual void HexStateMarked(int x, int y) = 0;
    virtual void Mine(int x, int y) = 0;
    virtual void Move(int fromX, int fromY, int toX, int toY) = 0;
    virtual void Order(const Item* organisation, int x, int y, int flag) = 0;
    virtual void RailDamage(int x, int y) = 0;
    virtual void Reinforce(int position) = 0;
    // The stack position whose movement sound the peer plays.
    virtual void Step(int x, int y, int position) = 0;
};

// Play mode 0: nobody to tell.
class SilentSender : public ActionSender {
public:
    void AirMission(int, int, int, int) override {}
    void Assault(int, int, bool) override {}
    void Attachments(int) override {}
    void Bomb(int, int) override {}
    void DeleteOrder(const Item*) override {}
    void Fire(int, int, int, int, int, int, int) override {}
    void FireResult(int, int, int, int) override {}
    void HexArea(int, int) override {}
    void HexCommand(int, int) override {}
    void HexList(const std::vector<HexXY>&) override {}
    void HexRecord(int, int) override {}
    void HexReport(const CharString&, int, int) override {}
    void HexReportAll(const CharString&, int, int) override {}
    void HexState(int, int) override {}
    void HexStateMarked(int, int) override {}
    void Mine(int, int) override {}
    void Move(int, int, int, int) override {}
    void Order(const Item*, int, int, int) override {}
    void RailDamage(int, int) override {}
    void Reinforce(int) override {}
    void Step(int, int, int) override {}
};
