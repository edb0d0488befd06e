/*
 * Shows both sides' losses, the objective points, the victory levels and the outcome for the first
 * side. The constructor only lays out empty labels and registers them by control id; OnInitDialog
 * takes the tallies from the engine and writes the texts through Put. TotalPoints and Outcome are
 * static and use only their arguments, so the result can also be had without a dialog. Shown reads
 * a text back by the same ids.
 */
#include "VictoryDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "FileTextUi.h"
#include "GameFolders.h"
#include "Logging.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Count controls and point controls per side: men, guns, vehicles, naval, air.
const int CountIds[2][5] = {{104, 105, 106, 1001, 1003}, {113, 114, 115, 1005, 1006}};
// Indexed like CountIds by side and then by display row, so the same pair of indexes finds the
// count and the points of one kind.
const int PointIds[2][5] = {{108, 109, 110, 1002, 1004}, {117, 118, 119, 1007, 1008}};
const char* const Rows[5] = {"Men", "Guns", "Vehicles", "Naval", "Air"};
// Counts the kinds in the tallies, one more than the display rows, because the two naval kinds
// share a row.
constexpr int Kinds = 6;
} // namespace

VictoryDialog::VictoryDialog(const ::Control& engine, QWidget* parent)
    : CSmartDialog("VictoryDialog", parent, 0.5f, 0.5f, 1), engine_(engine) {
    TRACE_OP(1, "VictoryDialog::VictoryDialog");
    setWindowTitle("Victory Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    // Makes a label and registers it under its id, which is how Put finds it later. Plain text
    // keeps Qt from reading a name that looks like markup as rich text.
    const auto label = [this](int id) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        SetControl(id, l);
        return l;
    };
    head->addWidget(new QLabel("First side:", this), 0, 0);
    head->addWidget(label(101), 0, 1);
    head->addWidget(new QLabel("Objective points:", this), 1, 0);
    head->addWidget(label(102), 1, 1);
    layout->addLayout(head);
    auto* sides = new QHBoxLayout;
    // The boxes get their titles only in OnInitDialog, from the side names.
    const int groups[2] = {103, 112};
    for (int s = 0; s < 2; ++s) {
        auto* box = new QGroupBox(this);
        SetControl(groups[s], box);
        auto* grid = new QGridLayout(box);
        // The columns: how many were lost of each kind, and the points those losses give.
        grid->addWidget(new QLabel("Lost", box), 0, 1);
        grid->addWidget(new QLabel("Points", box), 0, 2);
        for (int r = 0; r < 5; ++r) {
            grid->addWidget(new QLabel(Rows[r], box), r + 1, 0);
            grid->addWidget(label(CountIds[s][r]), r + 1, 1);
            grid->addWidget(label(PointIds[s][r]), r + 1, 2);
        }
        sides->addWidget(box);
    }
    layout->addLayout(sides);
    auto* values = new QGroupBox("Victory Values", this);
    SetControl(121, values);
    auto* grid = new QGridLayout(values);
    const char* const levels[4] = {"Major Defeat", "Minor Defeat", "Minor Victory", "Major Victory"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(levels[i], values), 0, i);
        // The four levels take ids 122 to 125, in the order of the engine's victoryLevels.
        grid->addWidget(label(122 + i), 1, i);
    }
    layout->addWidget(values);
    auto* result = new QGridLayout;
    result->addWidget(new QLabel("Total points:", this), 0, 0);
    result->addWidget(label(126), 0, 1);
    result->addWidget(label(127), 1, 0, 1, 2);
    layout->addLayout(result);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(help, &QPushButton::clicked, this,
            [this]() { OpenManualAt(manuals::DialogHelp, windowTitle().toStdString().c_str()); });
    SetControl(1, ok);
    SetControl(9, help);
    layout->addWidget(buttons);
}

bool VictoryDialog::OnInitDialog() {
    TRACE_OP(1, "VictoryDialog::OnInitDialog");
    int counts[Units::LossSlots] = {};
    int points[Units::LossSlots] = {};
    engine_.LossTallies(counts, points);
    // Slots are side + 2 x kind; kinds 0-3 men, guns, vehicles, air, 4 and 5 the naval kinds.
    const int order[4] = {0, 1, 2, 3};
    for (int s = 0; s < 2; ++s) {
        for (int r = 0; r < 3; ++r) {
            // For side 1 and guns (kind 1) the slot is 1 + 2 x 1 = 3.
            Put(CountIds[s][r], QString::asprintf("%d", counts[s + 2 * order[r]]));
            Put(PointIds[s][r], QString::asprintf("%ld", static_cast<long>(points[s + 2 * order[r]])));
        }
        // The naval row adds kinds 4 and 5, slots 8 and 10 for side 0 and 9 and 11 for side 1.
        Put(CountIds[s][3], QString::asprintf("%d", counts[s + 8] + counts[s + 10]));
        Put(PointIds[s][3], QString::asprintf("%ld", static_cast<long>(points[s + 8]) + points[s + 10]));
        // Air is kind 3, so its slot is s + 6, although it is shown below the naval row.
        Put(CountIds[s][4], QString::asprintf("%d", counts[s + 6]));
        Put(PointIds[s][4], QString::asprintf("%ld", static_cast<long>(points[s + 6])));
    }
    const int first = engine_.firstSide;
    Put(101, SideName(first));
    Put(102, QString::asprintf("%d", engine_.ObjectivePoints()));
    for (int i = 0; i < 4; ++i)
        Put(122 + i, QString::asprintf("%d", engine_.victoryLevels[i]));
    const int64_t total = TotalPoints(engine_);
    Put(126, QString::asprintf("%lld", static_cast<long long>(total)));
    Put(127, qx::FromFileText(Outcome(total, engine_.victoryLevels, SideName(first))));
    static_cast<QGroupBox*>(Control(103))->setTitle(QString(SideName(0)) + " Losses");
    static_cast<QGroupBox*>(Control(112))->setTitle(QString(SideName(1)) + " Losses");
    return CSmartDialog::OnInitDialog();
}

// Expects the levels in rising order. Each bound belongs to its own level, and what lies strictly
// between levels[1] and levels[2] is a draw. With levels -100, -50, 50 and 100, a total of -50 is
// a minor defeat, 0 a draw and 100 a major victory.
std::string VictoryDialog::Outcome(int64_t total, const int levels[4], const char* firstSideName) {
    TRACE_OP(2, "VictoryDialog::Outcome");
    const std::string name = firstSideName ? firstSideName : "";
    if (total <= levels[0])
        return name + " Major Defeat";
    if (total <= levels[1])
        return name + " Minor Defeat";
    // Tested before the minor victory, since a total that reaches levels[3] reaches levels[2] too.
    if (total >= levels[3])
        return name + " Major Victory";
    if (total >= levels[2])
        return name + " Minor Victory";
    return "Draw";
}

void VictoryDialog::Put(int id, const QString& text) {
    // qobject_cast gives null when the control is not a label, and the text is then dropped.
    if (auto* l = qobject_cast<QLabel*>(Control(id)))
        l->setText(text);
}

// Gives a label's text or a group box's title; any other id gives an empty string.
QString VictoryDialog::Shown(int id) const {
    if (auto* l = qobject_cast<QLabel*>(Control(id)))
        return l->text();
    if (auto* box = qobject_cast<QGroupBox*>(Control(id)))
        return box->title();
    return QString();
}

int64_t VictoryDialog::TotalPoints(const ::Control& engine) {
    TRACE_OP(2, "VictoryDialog::TotalPoints");
    int counts[Units::LossSlots] = {};
    int points[Units::LossSlots] = {};
    engine.LossTallies(counts, points);
    // Any value but 1 counts as side 0, so that first and 1 - first both stay valid indexes.
    const int first = engine.firstSide == 1 ? 1 : 0;
    int64_t sums[2] = {0, 0};
    for (int kind = 0; kind < Kinds; ++kind)
        for (int s = 0; s < 2; ++s)
            sums[s] += points[s + 2 * kind];
    // If the first side lost 30 points, the other 80, and the objectives give 25, the total is 80
    // - 30 + 25 = 75. A side's own losses thus lower its total.
    return sums[1 - first] - sums[first] + engine.ObjectivePoints();
}
