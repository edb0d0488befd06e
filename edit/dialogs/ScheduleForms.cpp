/*
 * Builds, fills, checks and reads the controls of the dialogs derived from FormDialog. The Add
 * methods for widgets create a control and register it under its number, and the typed getters
 * such as Combo and Edit find it again by that number, giving null when the control is of another
 * type. AddTextField, AddField and AddHexField create nothing: they note which inputs OnOK has to
 * check before it asks the derived class through CheckResult. Only when nothing is refused does
 * the OK go on to the base class. The date helpers share one array of four numbers, so a row must
 * be added before it is filled or read.
 */
#include "ScheduleForms.h"

#include "DateLists.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReinfDialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace edit {

FormDialog::FormDialog(const char* templateName, const char* caption, QWidget* parent, float vertical,
                       float horizontal)
    : CSmartDialog(templateName, parent, vertical, horizontal, 1) {
    TRACE_OP(1, "FormDialog::FormDialog");
    setWindowTitle(caption);
}

FormDialog::~FormDialog() = default;

QCheckBox* FormDialog::AddBox(int id, const char* text) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    SetControl(id, box);
    return box;
}

QPushButton* FormDialog::AddButton(int id, const char* text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default from the start, so Enter could press any of them;
    // ButtonRow turns this on again for OK alone.
    button->setAutoDefault(false);
    SetControl(id, button);
    return button;
}

QComboBox* FormDialog::AddCombo(int id) {
    auto* combo = new QComboBox(this);
    // The lists are filled as the dialog shows: each takes the width of its longest entry then.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setObjectName(QString::number(id));
    SetControl(id, combo);
    return combo;
}

// Takes two grid rows, labels in the given one and lists below. Without the hour, the fourth
// number gets no control, which FillDate and ReadDate allow for.
void FormDialog::AddDateRow(QGridLayout& grid, int row, const std::array<int, 4>& ids, bool hour) {
    TRACE_OP(2, "FormDialog::AddDateRow");
    const char* labels[] = {"Year", "Month", "Day", "Hour"};
    for (int i = 0; i < (hour ? 4 : 3); ++i) {
        grid.addWidget(new QLabel(labels[i], this), row, i);
        grid.addWidget(AddCombo(ids[static_cast<size_t>(i)]), row + 1, i);
    }
    // Needs both lists to exist, so it follows the loop that creates them.
    datelists::FollowMonth(*Combo(ids[1]), *Combo(ids[2]));
}

QLineEdit* FormDialog::AddEdit(int id) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    SetControl(id, edit);
    return edit;
}

void FormDialog::AddField(int id, const FieldRange& range) {
    // The null label marks a single number, which OnOK checks against the range.
    fields_.push_back({id, range, nullptr});
}

void FormDialog::AddHexField(int id, const char* label) {
    // A label that isn't null makes OnOK check a pair of coordinates; the range is then not used.
    fields_.push_back({id, field::AnyInteger, label});
}

QListWidget* FormDialog::AddListLayout(const char* label, int listId,
                                       std::initializer_list<std::pair<int, const char*>> buttons, bool help,
                                       int leastWidth, int leastHeight) {
    TRACE_OP(2, "FormDialog::AddListLayout");
    SetResizable(true);
    auto* layout = new QVBoxLayout(this);
    if (label)
        layout->addWidget(new QLabel(label, this));
    QListWidget* list = AddRows(listId);
    list->setMinimumSize(leastWidth, leastHeight);
    layout->addWidget(list);
    QBoxLayout* row = ButtonRow(false, help);
    // Position 0 holds the stretch and 1 the OK button. Two extra buttons land at 2 and 3 in the
    // order given, and Help, if present, moves to 4.
    int at = 2;
    for (const auto& [id, text] : buttons)
        row->insertWidget(at++, AddButton(id, text));
    layout->addLayout(row);
    return list;
}

QListWidget* FormDialog::AddRows(int id) {
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(id));
    SetControl(id, list);
    return list;
}

void FormDialog::AddTextField(int id, const char* label) {
    texts_.emplace_back(id, label);
}

QCheckBox* FormDialog::Box(int id) const {
    return qobject_cast<QCheckBox*>(Control(id));
}

QPushButton* FormDialog::Button(int id) const {
    return qobject_cast<QPushButton*>(Control(id));
}

// The returned row has no parent yet; the caller must add it to a layout, which then owns it.
QBoxLayout* FormDialog::ButtonRow(bool cancel, bool help) {
    TRACE_OP(2, "FormDialog::ButtonRow");
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* ok = AddButton(IDOK, "OK");
    ok->setAutoDefault(true);
    row->addWidget(ok);
    if (cancel)
        row->addWidget(AddButton(IDCANCEL, "Cancel"));
    if (help)
        row->addWidget(AddButton(reinf::HelpId, "Help"));
    reinf::ConnectStandardButtons(*this);
    return row;
}

// The base accepts everything: an empty text means no refusal. An override returns the message and
// sets the number of the control it concerns.
CharString FormDialog::CheckResult(int& control) {
    control = 0;
    return "";
}

QComboBox* FormDialog::Combo(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

QLineEdit* FormDialog::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

// The year, month and day lists must exist, as they are used without a test; only the hour list
// may be absent. The days are filled for the date's own month.
void FormDialog::FillDate(const std::array<int, 4>& ids, const Date& date) {
    TRACE_OP(2, "FormDialog::FillDate");
    datelists::FillYears(*Combo(ids[0]), FirstYear(), LastYear(), date.year);
    datelists::FillMonths(*Combo(ids[1]), date.month);
    datelists::FillDays(*Combo(ids[2]), date.month, date.day);
    if (QComboBox* hours = Combo(ids[3]))
        datelists::FillHours(*hours, date.hour);
}

void FormDialog::FillNumber(int id, int value) {
    if (QLineEdit* edit = Edit(id))
        edit->setText(QString::asprintf("%d", value));
}

void FormDialog::OnOK() {
    TRACE_OP(1, "FormDialog::OnOK");
    // The checks run in turn and the first refusal ends the attempt with the dialog still open.
    // CheckResult comes last, so an override can count on the registered fields having passed.
    for (const auto& [id, label] : texts_)
        if (RefusesUnheld(id, label))
            return;
    for (const EditField& edit : fields_) {
        // The numbers read here are thrown away; only the success of reading counts, and derived
        // dialogs read their values themselves.
        int x = 0;
        int y = 0;
        if (edit.hexLabel ? !ReadHexField(edit.id, edit.hexLabel, x, y) : !ReadField(edit.id, edit.range, x))
            return;
    }
    int control = 0;
    const CharString refusal = CheckResult(control);
    if (refusal.Length() > 0) {
        Refuse(control, refusal.c_str());
        return;
    }
    CSmartDialog::OnOK();
}

// Each part of the shown date is the fallback for its own list. In a row without hours, a shown
// hour of 14 comes back as 14 instead of being lost.
Date FormDialog::ReadDate(const std::array<int, 4>& ids, const Date& shown) const {
    TRACE_OP(2, "FormDialog::ReadDate");
    const QComboBox* hours = Combo(ids[3]);
    return Date(datelists::Selected(*Combo(ids[0]), shown.year),
                datelists::Selected(*Combo(ids[1]), shown.month),
                datelists::Selected(*Combo(ids[2]), shown.day),
                hours ? datelists::Selected(*hours, shown.hour) : shown.hour);
}

int FormDialog::ReadNumber(int id, int fallback) const {
    const QLineEdit* edit = Edit(id);
    int value = 0;
    // Reading stops at the first character that doesn't fit: "12 men" gives 12, while an empty or
    // purely alphabetic text gives the fallback, as does a missing edit.
    if (edit && std::sscanf(edit->text().toLatin1().constData(), "%d", &value) == 1)
        return value;
    return fallback;
}

void FormDialog::ReadPair(int id, int& x, int& y) const {
    const QLineEdit* edit = Edit(id);
    int a = 0;
    int b = 0;
    // Both numbers must be read before either is stored. "10 20" sets x to 10 and y to 20; "10"
    // alone leaves the caller's values as they were.
    if (edit && std::sscanf(edit->text().toLatin1().constData(), "%d %d", &a, &b) == 2) {
        x = a;
        y = b;
    }
}

QListWidget* FormDialog::Rows(int id) const {
    return qobject_cast<QListWidget*>(Control(id));
}

// Lower end of the year list in FillDate, looked up for the running title at each call.
int FirstYear() {
    return TitleTableRow(RunningTitleIndex()).firstYear;
}

int LastYear() {
    return TitleTableRow(RunningTitleIndex()).lastYear;
}

} // namespace edit
