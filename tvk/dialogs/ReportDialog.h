#pragma once
// A report in a text box with OK (and Cancel on "ReportOKCancelDialog"). A self-closing report
// closes after its delay unless OK, which then reads "Stop", is pressed first.
#include "CharString.h"
#include "xmfc/SmartDialog.h"

#include <QTimer>
#include <string>

class QPlainTextEdit;
class QPushButton;

class ReportDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int MaxText = 10240;

    ReportDialog(const char* templateName, QWidget* parent, bool modal);

    // The text as the box shows it: at most MaxText characters, line feeds as CR LF except a last
    // one, which is dropped; a "!" is never shown and, in a self-closing report, hides the rest of
    // its line with its line feed.
    static std::string FormatText(const char* text, bool autoClose);

    void SetAutoClose(bool on) { autoClose_ = on; }
    void SetAutoCloseDelay(int milliseconds) { autoCloseDelay_ = milliseconds; }
    // A modal report keeps the text for its start; any other shows it at once.
    void SetText(const char* text, const char* title);

    bool AutoClose() const { return autoClose_; }
    int AutoCloseDelay() const { return autoCloseDelay_; }
    QPushButton* OkButton() const { return ok_; }
    QString Shown() const;
    const CharString& Title() const { return title_; }

    // A report shown beside play: its centre at a quarter of the primary screen's width and three quarters
    // of its height.
    static QPoint LowerLeftPlace(const QRect& screen, const QSize& size);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // A report shown beside play goes to the lower left, unless the player has placed it before.
    void OnShowWindow(bool shown) override;

private:
    void ShowText();

    CharString title_;
    bool modal_;
    bool autoClose_ = false;
    int autoCloseDelay_ = 1500;
    std::string text_;
    QPlainTextEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer closer_;
};
