/*
 * Lines up seven radio buttons from the Choices table, asks the map which neighbours of hex (x, y)
 * exist, and stores the direction of the last click in result_. The click handler writes result_
 * at once, and Cancel does not set it back, so the caller has to check how the dialog closed
 * before using Result().
 */
#include "HexTargetDialog.h"

#include "Direction.h"
#include "Logging.h"
#include "Map.h"
#include "MessageBox.h"
#include "ReinfDialogParts.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace {

constexpr int Width = 220;
constexpr int RowHeight = 24;

struct Choice {
    int id;
    const char* text;
    int direction;
};

constexpr Choice Choices[] = {
    {101, "Same Hex", DirectionSet::None},    {102, "Up", DirectionSet::Up},
    {103, "Up Right", DirectionSet::UpRight}, {104, "Down Right", DirectionSet::DownRight},
    {105, "Down", DirectionSet::Down},        {106, "Down Left", DirectionSet::DownLeft},
    {107, "Up Left", DirectionSet::UpLeft}};

} // namespace

HexTargetDialog::HexTargetDialog(QWidget* parent, const Map& map, int x, int y)
    : CSmartDialog("HexTargetDialog", parent, 0.5f, 0.5f, 1), result_(DirectionSet::None) {
    TRACE_OP(1, "HexTargetDialog::HexTargetDialog");
    setWindowTitle("Hex Target Dialog");
    // The 7 is the number of entries in Choices: 10 + 24 * 7 + 6 = 184 puts the buttons 6 pixels
    // below the last row. Another entry needs this factor changed too.
    const int buttonsTop = 10 + RowHeight * 7 + 6;
    resize(Width, buttonsTop + 36);
    auto* group = new QButtonGroup(this);
    int top = 10;
    for (const Choice& choice : Choices) {
        auto* radio = new QRadioButton(choice.text, this);
        radio->setGeometry(16, top, Width - 32, RowHeight - 4);
        radio->setObjectName(QString::number(choice.id));
        SetControl(choice.id, radio);
        group->addButton(radio);
        int nx = 0;
        int ny = 0;
        radio->setEnabled(choice.direction == DirectionSet::None ||
                          map.Adjacent(choice.direction, x, y, nx, ny));
        // setChecked() emits no clicked signal, so this first mark and the None given to result_
        // in the constructor must agree.
        radio->setChecked(choice.direction == DirectionSet::None);
        const int direction = choice.direction;
        connect(radio, &QRadioButton::clicked, this, [this, direction]() { result_ = direction; });
        top += RowHeight;
    }
    reinf::AddButton(*this, IDOK, "OK", QRect(Width / 2 - 90, buttonsTop, 80, 26));
    reinf::AddButton(*this, IDCANCEL, "Cancel", QRect(Width / 2 + 10, buttonsTop, 80, 26));
    reinf::ConnectStandardButtons(*this);
}
