#pragma once
// The A/I action dialog: the text of the A/I's proposal or result, Step, Run/Pause, Cancel and Help.
// While it waits with a delay it blocks the main window (window-modal); in Run mode it steps by itself
// after the delay. The action speeds it keeps per delay class are whole milliseconds.
#include "CharString.h"
#include "TimerTable.h"
#include "xmfc/Callback.h"

#include <QDialog>
#include <memory>
#include <string>

class QPlainTextEdit;
class QPushButton;

class AIAction : public QDialog {
    Q_OBJECT
public:
    // The display buffer holds this many characters.
    static constexpr int BufferSize = 10240;
    static constexpr int DefaultDelay = 1024;
    static constexpr int SlowestDelay = 0x4000;

    AIAction(QWidget* parent, bool run);
    ~AIAction() override;

    void SetOKCallback(std::unique_ptr<Callbackk> callback) { ok_ = std::move(callback); }
    void SetCancelCallback(std::unique_ptr<Callbackk> callback) { cancel_ = std::move(callback); }

    bool OnInitDialog();
    void PlaceDialog();
    // Shows a text for the acting side; a delay of 0 steps on without showing the dialog.
    void SetText(int side, const CharString& text, bool enableCancel);
    // The text as the edit shows it: "!" is never shown and in Run mode hides the rest of its line;
    // line feeds become CR LF; at most BufferSize characters.
    static std::string FormatText(const char* text, bool run);

    void OnOK();
    void OnCancel();
    void OnToggleStop();
    void OnHelp();

    // The delay class that Delay reads for the side.
    static void SlowDown(int side);
    static void SpeedUp(int side);
    static void DefaultSpeed(int side);
    void TopSpeed(int side);
    // The speed rules: 0 slows to the default, below SlowestDelay by 4/3; speeding up is x 0.75.
    static int Slower(int delay);
    static int Faster(int delay);

    bool Run() const { return run_; }
    bool Placed() const { return placed_; }
    const CharString& Text() const { return text_; }
    QString Shown() const;
    QPushButton* RunButton() const { return runButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    // The dialog's own timer 1: -1 when not armed.
    int TimerInterval() const { return timers_.Interval(1); }

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void OnTimer(int id);
    void ShowFormatted();
    void ShowPending();

    CharString text_;
    // The formatted text, put into the edit only when the dialog shows it.
    QString formatted_;
    bool pending_ = false;
    QPlainTextEdit* edit_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::unique_ptr<Callbackk> ok_;
    std::unique_ptr<Callbackk> cancel_;
    bool placed_ = false;
    bool run_ = false;
    bool initialised_ = false;
    bool shownOnce_ = false;
    qx::TimerTable timers_;
};
