/*
 * Lets the player pick the kind of fire for a group of firing units, one row for each kind and a
 * last row to cancel. The constructor asks the engine which kinds the firers can use at the hex
 * and AddRow lays out and connects each row. A choice stores its kind and accepts; cancelling
 * rejects without touching the stored kind.
 */
#include "AltFireDialog.h"

#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "ReinfDialogParts.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int Width = 260;
constexpr int RowHeight = 28;
constexpr int Top = 34;

struct Choice {
    int button;
    int label;
    const char* text;
    int kind;
};

// The order here is the order of the rows in the window.
constexpr Choice Choices[] = {{1030, 1043, "Use Normal Fire", FireNormal},
                              {1031, 1041, "Use Persistent Chemicals", FirePersistentChemical},
                              {1032, 1044, "Use Non-Persistent Chemicals", FireNonPersistentChemical},
                              {1033, 1045, "Use Tactical Nukes", FireNuclear},
                              {1039, 1042, "Use Artillery Mines", FireArtilleryMines}};

} // namespace

AltFireDialog::AltFireDialog(QWidget* parent, const ::Control& engine, int x, int y,
                             const std::vector<int>& firers)
    : CSmartDialog("AltFireDialog", parent, 0.5f, 0.5f, 1) {
    TRACE_OP(1, "AltFireDialog::AltFireDialog");
    setWindowTitle("Alternative Fire Dialog");
    // Six rows are the five choices and Cancel: 34 + 28 * 6 + 8 = 210 high. Another choice needs a
    // larger factor.
    resize(Width, Top + RowHeight * 6 + 8);
    reinf::AddLabel(*this, 0, "Select type of fire:", QRect(10, 8, Width - 20, 18));
    const int count = static_cast<int>(firers.size());
    for (const Choice& choice : Choices) {
        // Normal fire is offered without asking the engine, so one choice is enabled whatever the
        // firers are.
        const bool enabled =
            choice.kind == FireNormal || engine.CanUseWeapon(x, y, firers.data(), count, choice.kind);
        AddRow(choice.button, choice.label, choice.text, choice.kind, enabled);
    }
    AddRow(IDCANCEL, 0, "Cancel Fire Mission", -1, true);
}

// A negative kind marks the cancelling row. Each call moves row_ on by one, so the order of calls
// sets the places, 28 apart.
void AltFireDialog::AddRow(int button, int label, const char* text, int kind, bool enabled) {
    TRACE_OP(4, "AltFireDialog::AddRow");
    const int top = Top + row_++ * RowHeight;
    QPushButton* push = reinf::AddButton(*this, button, "", QRect(10, top, 22, 22));
    QLabel* caption = reinf::AddLabel(*this, label, text, QRect(42, top + 2, Width - 52, 18));
    push->setEnabled(enabled);
    caption->setEnabled(enabled);
    if (kind < 0) {
        connect(push, &QPushButton::clicked, this, [this]() { reject(); });
        return;
    }
    connect(push, &QPushButton::clicked, this, [this, kind]() {
        // Set before accept(), so that the kind is in place when the dialog ends.
        kind_ = kind;
        accept();
    });
}
