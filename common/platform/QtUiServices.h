#pragma once
// The UI service of the programs: real Qt message boxes (plain text), file dialogs centred over
// their owner, modal dialogs, the system beep and the override wait cursor.
#include "UiServices.h"

#include <QStringList>
#include <utility>
#include <vector>

class QAbstractButton;
class QFileDialog;
class QMessageBox;

namespace qx {

class QtUiServices : public UiServices {
public:
    void Beep() override;
    std::optional<FileChoice> ChooseFile(const FileRequest& request) override;
    int Message(const std::string& text, const std::string& caption, unsigned type) override;
    int RunModal(QDialog& dialog) override;
    void SetWaitCursor(bool on) override;
};

// Sets up a file dialog for a request (mode, filters, folder, proposed name, place over the owner).
void PrepareFileDialog(QFileDialog& dialog, const FileRequest& request);
// Sets up a plain-text box of an MB_* type (its tab-separated columns lined up); answers its buttons
// with the answer each gives.
std::vector<std::pair<QAbstractButton*, int>> PrepareMessageBox(QMessageBox& box, const std::string& text,
                                                                const std::string& caption, unsigned type);
// A text whose lines may hold tab-separated columns, as rich text: those lines the rows of a table.
QString TabbedAsTable(const QString& text);

// "Battle Files (*.btl)|*.btl|" as Qt's name filters ("Battle Files (*.btl)"); a description
// without a pattern in brackets gets the pattern appended.
QStringList NameFiltersOf(const std::string& filter);

} // namespace qx
