#pragma once
// The objectives of the map, one row per objective hex: its nation, hex, value and turns.
#include "HexListDialog.h"

class ObjectiveDialog : public HexListDialog {
    Q_OBJECT
public:
    ObjectiveDialog(QWidget* parent, ::Control& engine, InfoReader reader = InfoReader::Player);

    // The row of the objective of a hex. For the player, under the A/I's fog of war an exit objective
    // hides its value and a surrender objective its mark; the author sees both.
    static std::string Row(const ::Control& engine, int x, int y, InfoReader reader = InfoReader::Player);

protected:
    bool Listed(int x, int y) const override;
    std::string RowText(int x, int y) const override;

private:
    InfoReader reader_;
};
