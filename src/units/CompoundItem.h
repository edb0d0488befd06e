#pragma once
// A formation: it owns its children, in file order.
#include "Item.h"

class CompoundItem : public Item {
public:
    CompoundItem(int nation, int echelon, CompoundItem* parent, bool upperCase, int formationValue);
    ~CompoundItem() override;

    bool Read(std::istream& in) override;
    bool Write(std::ostream& out, int depth) const override;
    bool IsCommand() const override;
    void AddStrength(int tallies[StrengthClassCount], int& units) const override;
    Item* Find(int itemId) override;
    void FindByName(const char* pattern, List<Item*>& found) override;
    void SetNation(int newNation) override;
    bool HasHQ() const override;
    int MaxId() const override;
    void SetMorale(int morale) override;
    bool IsUpperCase() const override;
    int FormationValue() const override;
    void StripNameSuffix() override;

    // Whether a child of that echelon may stand in this formation.
    bool MayHold(int childEchelon) const;

    List<Item*> children;
    bool upperCase;
    int formationValue;
};
