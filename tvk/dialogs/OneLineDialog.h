#pragma once
// The small modal dialogs that ask for one line of text: a prompt above the line, OK and Cancel.
#include "xmfc/SmartDialog.h"

class QLabel;
class QLineEdit;

class OneLineDialog : public CSmartDialog {
    Q_OBJECT
public:
    // The line is control 101; the prompt is control promptId when it is not 0.
    OneLineDialog(const char* templateName, const char* caption, const QString& prompt, int promptId,
                  QWidget* parent);

    QLineEdit* Edit() const { return edit_; }
    QLabel* Label() const { return label_; }

private:
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
};
