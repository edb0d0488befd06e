#include "ParameterDialog.h"

#include "FileTextUi.h"
#include "Logging.h"
#include "ParameterReport.h"
#include "PlatformTypes.h"
#include "Scenario.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The window's designed size and the report's place in it, in dialog units.
constexpr int DialogWidth = 397;
constexpr int DialogHeight = 171;
constexpr int EditLeft = 7;
constexpr int EditTop = 5;
constexpr int TabStop = 96;

// A dialog unit is a quarter of the face's average character width and an eighth of its height.
int HorizontalPixels(const QFontMetrics& metrics, int units) {
    static const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int average = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return units * average / 4;
}

int VerticalPixels(const QFontMetrics& metrics, int units) {
    return units * metrics.height() / 8;
}

// Keeps the wait cursor up while the report is built.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

ParameterDialog::ParameterDialog(QWidget* parent) : CSmartDialogNonModal(0.5f, 0.5f, 3, parent) {
    TRACE_OP(1, "ParameterDialog::ParameterDialog");
    setObjectName("ParameterDataDialog");
    setWindowTitle("Parameter Data Dialog");
    SetResizable(true);
    edit = new QPlainTextEdit(this);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFontMetrics metrics(edit->font());
    edit->setTabStopDistance(HorizontalPixels(metrics, TabStop));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(HorizontalPixels(metrics, EditLeft), VerticalPixels(metrics, EditTop),
                               HorizontalPixels(metrics, EditLeft), VerticalPixels(metrics, EditTop));
    layout->addWidget(edit);
    SetControl(EditId, edit);
    resize(HorizontalPixels(metrics, DialogWidth), VerticalPixels(metrics, DialogHeight));
    Create();
    ShowWindow(SW_HIDE);
    GameEvents::GameEventsBase& events = GameEvents::Instance();
    newScenarioToken =
        events.Subscribe(GameEvents::NewScenario, [this](const Scenario* engine) { OnNewScenario(engine); });
    newReplayToken = events.Subscribe(GameEvents::NewReplay, [this](const Scenario*) { HideIfShown(); });
    endScenarioToken = events.Subscribe(GameEvents::EndScenario, [this](const Scenario*) { HideIfShown(); });
    // Every key goes on to the game window.
    SetKeptKeys(nullptr, nullptr);
}

ParameterDialog::~ParameterDialog() = default;

// The edit shows lines: its own line ends stand for the report's CR LF.
void ParameterDialog::FillReport(const Units& engine) {
    TRACE_OP(1, "ParameterDialog::FillReport");
    {
        const WaitCursor wait;
        report = ParameterReport::FillReport(engine);
        QString shown = qx::FromFileText(report);
        shown.replace("\r\n", "\n");
        edit->setPlainText(shown);
        edit->setReadOnly(true);
    }
    ShowWindow(SW_SHOW);
}

void ParameterDialog::HideIfShown() {
    TRACE_OP(2, "ParameterDialog::HideIfShown");
    if (IsShown())
        ShowWindow(SW_HIDE);
}

void ParameterDialog::OnNewScenario(const Units* engine) {
    TRACE_OP(2, "ParameterDialog::OnNewScenario");
    if (!IsShown())
        return;
    if (engine)
        FillReport(*engine);
    else
        ShowWindow(SW_HIDE);
}
