/*
 * Asks for a column and a row in two edits. The members x and y are both input and result:
 * OnInitDialog writes them into the edits and OnDestroy reads them back. OnOK is strict and keeps
 * the dialog open if either field is refused, while ReadCoordinate makes a number out of whatever
 * text it is given.
 */
#include "HexCoorDialog.h"

#include "Logging.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <climits>
#include <cstdlib>

HexCoorDialog::HexCoorDialog(int hexX, int hexY, QWidget* parent)
    : CSmartDialog("HexCoorDialog", parent, 0.5f, 0.5f, 1), x(hexX), y(hexY) {
    TRACE_OP(1, "HexCoorDialog::HexCoorDialog");
    setWindowTitle("Hex Coordinate Dialog");
    resize(210, 118);
    auto* xLabel = new QLabel("X Coordinate", this);
    auto* yLabel = new QLabel("Y Coordinate", this);
    xEdit_ = new QLineEdit(this);
    yEdit_ = new QLineEdit(this);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    xLabel->setGeometry(10, 12, 95, 18);
    xEdit_->setGeometry(110, 10, 90, 22);
    yLabel->setGeometry(10, 44, 95, 18);
    yEdit_->setGeometry(110, 42, 90, 22);
    ok->setGeometry(10, 80, 90, 26);
    cancel->setGeometry(110, 80, 90, 26);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    SetControl(101, xEdit_);
    SetControl(102, yEdit_);
    SetControl(1, ok);
    SetControl(2, cancel);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this]() { OnCancel(); });
}

void HexCoorDialog::OnDestroy() {
    TRACE_OP(1, "HexCoorDialog::OnDestroy");
    x = ReadCoordinate(xEdit_->text());
    y = ReadCoordinate(yEdit_->text());
    CSmartDialog::OnDestroy();
}

bool HexCoorDialog::OnInitDialog() {
    TRACE_OP(1, "HexCoorDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    xEdit_->setText(QString::asprintf("%d", x));
    yEdit_->setText(QString::asprintf("%d", y));
    xEdit_->setFocus();
    xEdit_->selectAll();
    return result;
}

void HexCoorDialog::OnOK() {
    TRACE_OP(1, "HexCoorDialog::OnOK");
    int read = 0;
    // The number read is not used; only the success of the checks counts, as OnDestroy parses the
    // text again. A refused X ends the test before Y is looked at, so one field is refused at a
    // time.
    if (ReadField(101, field::AnyInteger.Named("X"), read) &&
        ReadField(102, field::AnyInteger.Named("Y"), read))
        CSmartDialog::OnOK();
}

// The integer conversion of the C library, with its overflow clamped instead of left undefined.
int HexCoorDialog::ReadCoordinate(const QString& text) {
    const QByteArray bytes = text.left(MaxText).toLatin1();
    // Base 10 keeps a leading zero from meaning octal: "012" gives 12, "7b" gives 7 and "abc"
    // gives 0.
    const long value = std::strtol(bytes.constData(), nullptr, 10);
    // These tests matter where long is wider than int: 3000000000 then becomes INT_MAX. Where both
    // have the same size, strtol itself stops at the limits.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
