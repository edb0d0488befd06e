/*
 * Gives a list of map hexes its filter and its row text. Listed admits a hex whose supply source
 * belongs to a side that may be shown, and RowText passes the same hex, with the reader kept from
 * construction, to the static Row, which formats the engine's source as tab-separated columns.
 */
#include "SourceDialog.h"

#include "Control.h"
#include "Logging.h"
#include "Misc.h"
#include "ReinfDialogParts.h"

#include <iomanip>
#include <sstream>

namespace {
constexpr size_t NameLength = 8;
} // namespace

SourceDialog::SourceDialog(QWidget* parent, ::Control& engine, InfoReader reader)
    : HexListDialog("SourceDialog", "Supply Sources Dialog", "Supply Sources (Select to scroll to location)",
                    parent, engine),
      reader_(reader) {
    TRACE_OP(1, "SourceDialog::SourceDialog");
}

// A side number read from a file that names no side of the game supplies nobody.
bool SourceDialog::Listed(int x, int y) const {
    TRACE_OP(4, "SourceDialog::Listed");
    const int side = Engine().supplySources(x, y).side;
    // The range test comes first, so SideFogged is asked about side 0 or 1 and no other number.
    return (side == 0 || side == 1) && !reinf::SideFogged(Engine(), side);
}

std::string SourceDialog::Row(const ::Control& engine, int x, int y, InfoReader reader) {
    TRACE_OP(4, "SourceDialog::Row");
    const SupplySource& source = engine.supplySources(x, y);
    std::ostringstream out;
    const bool player = reader == InfoReader::Player;
    if (player && !engine.SupplyPassable(x, y, source.side))
        out << '*';
    const std::string name = std::string(SideName(source.side)).substr(0, NameLength);
    // With the option set, a player's source of value 0 at 12, 7 reads "[Name]", a tab and "(  12,
    // 7)"; without it the brackets go and a last column "value =   0" follows.
    if (player && (engine.optionFlags & OptionExplicitSupply)) {
        if (source.value != 0)
            out << name << "\t(";
        else
            out << '[' << name << "]\t(";
        out << std::setw(4) << x << ", " << std::setw(4) << y << ')';
    } else {
        out << name << "\t(" << std::setw(4) << x << ", " << std::setw(4) << y
            << ") \tvalue = " << std::setw(3) << source.value;
    }
    return out.str();
}

std::string SourceDialog::RowText(int x, int y) const {
    return Row(Engine(), x, y, reader_);
}
