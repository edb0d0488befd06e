#pragma once
// What the editor's dialogs of the Units and A/I menus share: a dialog of controls laid out by Qt and
// registered under their ids, the date drop lists of the title's years, the decimal edits read as the
// dialogs read them ("%d": a text that does not start with a number keeps the value shown), and the
// list dialogs' placement at three quarters of the main window.
#include "Date.h"
#include "List.h"
#include "xmfc/SmartDialog.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace edit {

class FormDialog : public CSmartDialog {
    Q_OBJECT
public:
    FormDialog(const char* templateName, const char* caption, QWidget* parent, float vertical = 0.5f,
               float horizontal = 0.5f);
    ~FormDialog() override;

    QComboBox* Combo(int id) const;
    QLineEdit* Edit(int id) const;
    QCheckBox* Box(int id) const;
    QListWidget* Rows(int id) const;
    QPushButton* Button(int id) const;

    // Controls made, named by their id and registered.
    QComboBox* AddCombo(int id);
    QLineEdit* AddEdit(int id);
    // A list dialog's layout, resizable: the label above (none when null), the list at its least size,
    // and a row of the buttons named after OK, with Help at the right when asked.
    QListWidget* AddListLayout(const char* label, int listId,
                               std::initializer_list<std::pair<int, const char*>> buttons, bool help,
                               int leastWidth = 460, int leastHeight = 220);
    QCheckBox* AddBox(int id, const char* text);
    QListWidget* AddRows(int id);
    QPushButton* AddButton(int id, const char* text);
    // A label above each of the four date lists, in one row of the grid from the column given.
    void AddDateRow(QGridLayout& grid, int row, const std::array<int, 4>& ids, bool hour);
    // The four lists at the date; hour lists only when their id is registered.
    void FillDate(const std::array<int, 4>& ids, const Date& date);
    Date ReadDate(const std::array<int, 4>& ids, const Date& shown) const;
    void FillNumber(int id, int value);
    // "%d" of the edit's text; the fallback when it does not start with a number.
    int ReadNumber(int id, int fallback) const;
    // "%d %d"; both fallbacks unless two numbers are read.
    void ReadPair(int id, int& x, int& y) const;
    // OK, Cancel and Help (each when asked) at the right of a row.
    QBoxLayout* ButtonRow(bool cancel, bool help);
    // The number edits read through their fields at OK, in the order added; a hex edit holds two
    // whole numbers.
    void AddField(int id, const FieldRange& range);
    void AddHexField(int id, const char* label);
    // A text edit whose letters the scenario file must hold, named as the refusal names it ("The name").
    void AddTextField(int id, const char* label);

protected:
    // Every field, then the dialog's check of the record they make; a refusal keeps the dialog open
    // with what was entered and the focus on the refused control.
    void OnOK() override;
    // The record the controls make, checked as the scenario reader would read it: "" to close, else
    // the refusal and, in control, the id to put the focus on.
    virtual CharString CheckResult(int& control);

private:
    struct EditField {
        int id;
        FieldRange range;
        const char* hexLabel;
    };
    std::vector<EditField> fields_;
    std::vector<std::pair<int, const char*>> texts_;
};

// The title's year range.
int FirstYear();
int LastYear();

// A list dialog's centre at three quarters of the main window's width and height.
constexpr float ListFraction = 0.75f;

// Takes the record a list row points at out of the scenario's list; nothing when it is not there.
template <class T> void RemoveRecord(List<T>& list, const T* record) {
    for (ListNode<T>* node = list.head; node; node = node->next) {
        if (&node->value == record) {
            ListRemove(list, node);
            return;
        }
    }
}

} // namespace edit
