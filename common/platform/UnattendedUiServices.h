#pragma once
// The UI service of an unattended run: nobody is there to answer, so every message box takes its
// default button, every file dialog and every other dialog is cancelled, and each question with its
// answer goes to the engine log, where the run's reader finds what was asked.
#include "UiServices.h"

namespace qx {

class UnattendedUiServices : public UiServices {
public:
    void Beep() override;
    std::optional<FileChoice> ChooseFile(const FileRequest& request) override;
    int Message(const std::string& text, const std::string& caption, unsigned type) override;
    int RunModal(QDialog& dialog) override;
    void SetWaitCursor(bool on) override;
};

} // namespace qx
