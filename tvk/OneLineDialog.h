#pragma once
// The small modal dialogs that ask for one line of text: a prompt above the line, OK, Cancel and Help,
// which opens the user manual at the dialog's caption.
#include "xmfc/SmartDialog.h"

class QLabel;
class QLineEdit;

class OneLineDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int HelpId = 9;

    // The line is control 101; the prompt is control promptId when it is not 0.
    OneLineDialog(const char* templateName, const char* caption, const QString& prompt, int promptId,
                  QWidget* parent);

    QLineEdit* Edit() const { return edit_; }
    QLabel* Label() const { return label_; }

protected:
    void OnHelp();

private:
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
};
