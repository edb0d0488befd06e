#pragma once
// What the dialogs of the Units menu share: their controls laid out by hand, rows that carry their
// record, the lists that keep their rows in alphabetical order, the Help button, and the pieces of the
// rows that name groups, sides and arrivals.
#include "CharString.h"

#include <QListWidget>
#include <QVariant>
#include <string>
#include <type_traits>

class CSmartDialog;
class QBoxLayout;
class QLabel;
class QPushButton;
class Reinforce;
class Units;

namespace reinf {

constexpr int HelpId = 9;
constexpr int RecordRole = Qt::UserRole;

QLabel* AddLabel(CSmartDialog& dialog, int id, const char* text, const QRect& place);
// Registered under its id; a sorted list keeps its rows in alphabetical order.
QListWidget* AddList(CSmartDialog& dialog, int id, const QRect& place);
QPushButton* AddButton(CSmartDialog& dialog, int id, const char* text, const QRect& place);
// OK at the left and Help at the right of the foot of a dialog of fixed places, connected.
void AddOkHelpFoot(CSmartDialog& dialog, int width, int height);
// OK, Cancel and Help end the dialog or open the manual at its caption.
void ConnectStandardButtons(CSmartDialog& dialog);
// OK (the default button), Cancel and Help at the right of a row for a dialog laid out by Qt,
// registered and connected.
QBoxLayout* StandardButtonRow(CSmartDialog& dialog);
// Opens the program's dialog manual at the dialog's caption.
void OpenHelp(const QWidget& dialog);
// The manual the Help buttons of these dialogs open: the game's user manual unless the program
// names its own at start-up (the editor names its manual).
const char* HelpManual();
void SetHelpManual(const char* file);

// A row at the end of the list, carrying its record.
void AppendRow(QListWidget& list, const std::string& text, const QVariant& record);
// The highlighted row, -1 for none. A list that takes the focus makes its first row current without
// highlighting it, so the current row alone does not say what the person chose.
int ChosenRow(const QListWidget& list);
// The row goes without a selection signal, and no row stays chosen.
void DropRow(QListWidget& list, int row);
// A row placed in alphabetical order without regard to case, after the rows that compare equal.
void InsertSorted(QListWidget& list, const std::string& text, const QVariant& record);
template <class T> QVariant Record(T* record) {
    return QVariant::fromValue(static_cast<void*>(const_cast<std::remove_const_t<T>*>(record)));
}
template <class T> T* RowRecord(const QListWidget& list, int row) {
    const QListWidgetItem* item = row >= 0 ? list.item(row) : nullptr;
    return item ? static_cast<T*>(item->data(RecordRole).value<void*>()) : nullptr;
}

// A side under the A/I's fog of war; no side (-1) has none.
bool SideFogged(const Units& engine, int side);
// The other side under the A/I's fog of war; none for no side.
bool OtherSideFogged(const Units& engine, int side);
// "(Para) " and the like by the first kind bit that applies; empty when none does.
std::string ArrivalKindText(unsigned flags);
// The side and name of the group's first counter, its command and ", ..." for more counters.
std::string GroupText(const Reinforce& group);

} // namespace reinf
