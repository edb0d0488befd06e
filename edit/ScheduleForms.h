#pragma once
// What the editor's dialogs of the Units and A/I menus share: a dialog of controls laid out by Qt and
// registered under their ids, the date drop lists of the title's years, the decimal edits read as the
// dialogs read them ("%d": a text that does not start with a number keeps the value shown), and the
// list dialogs' placement at three quarters of the main window.
#include "Date.h"
#include "xmfc/SmartDialog.h"

#include <array>
#include <string>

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
};

// The title's year range.
int FirstYear();
int LastYear();

// A list dialog's centre at three quarters of the main window's width and height.
constexpr float ListFraction = 0.75f;

} // namespace edit
