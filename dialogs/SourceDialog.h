#pragma once
// The supply sources of the map, one row per source hex of a side that the A/I's fog of war does
// not hide: its side, hex and value.
#include "HexListDialog.h"

class SourceDialog : public HexListDialog {
    Q_OBJECT
public:
    SourceDialog(QWidget* parent, ::Control& engine, InfoReader reader = InfoReader::Player);

    // The row of the supply source of a hex. For the player, "*" first when supply of its side cannot
    // pass the hex, and when sources are shown by side name only, the name alone, in brackets for a
    // source of no value; the author always sees the side, the hex and the value.
    static std::string Row(const ::Control& engine, int x, int y, InfoReader reader = InfoReader::Player);

protected:
    bool Listed(int x, int y) const override;
    std::string RowText(int x, int y) const override;

private:
    InfoReader reader_;
};
