#pragma once
// "Comm Dialog": the players' chat of a network game, an entry line over the history of the lines sent
// and received. It stays open beside play and flashes when a line arrives.
#include "TimerTable.h"
#include "xmfc/SmartDialog.h"

#include <QString>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class CommDialog : public CSmartDialogNonModal {
    Q_OBJECT
public:
    static constexpr int MaxLine = 1024;
    // The history keeps this many of its newest characters.
    static constexpr int MaxHistory = 1023;
    static constexpr int FlashTimer = 7;
    static constexpr int FlashDelay = 100;
    static constexpr int HelpId = 9;

    explicit CommDialog(QWidget* parent);

    // "(name): text" for the sender's side only, else "name: text".
    static std::string Compose(const std::string& name, bool privateLine, const std::string& text);

    // Appends a line to the history, keeps its newest characters, shows the dialog and flashes it.
    void AddText(const std::string& line);
    void OnTimer(int id);
    // Sends the entry line through the callback and adds it to the history.
    void Send();
    void SetName(const std::string& name) { name_ = name; }

    // Told the private flag and the composed line of each line sent.
    std::function<void(bool privateLine, const std::string& line)> onSend;

    const std::string& Name() const { return name_; }
    // The history as the Windows control holds it, lines joined by CR LF.
    const QString& History() const { return history_; }
    int Flashes() const { return flashes_; }
    QLineEdit* Entry() const { return entry_; }
    QCheckBox* SideOnly() const { return sideOnly_; }
    QPlainTextEdit* HistoryEdit() const { return historyEdit_; }
    qx::TimerTable& Timers() { return timers_; }

protected:
    void OnOK() override;

private:
    void Flash();
    void OnHelp();

    std::string name_;
    QString history_;
    int flashes_ = 0;
    QLineEdit* entry_ = nullptr;
    QPlainTextEdit* historyEdit_ = nullptr;
    QCheckBox* sideOnly_ = nullptr;
    qx::TimerTable timers_;
};
