#include "QtUiServices.h"

#include "CaptionWidth.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The buttons of a box type, in their order on the box, with the answer of each.
std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

} // namespace

namespace qx {

void QtUiServices::Beep() {
    TRACE_OP(1, "QtUiServices::Beep");
    QApplication::beep();
}

std::optional<FileChoice> QtUiServices::ChooseFile(const FileRequest& request) {
    TRACE_OP(1, "QtUiServices::ChooseFile");
    QFileDialog dialog(request.owner);
    PrepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(dialog.selectedFiles().first());
    return FileChoice{chosen.absoluteFilePath().toStdString(), chosen.fileName().toStdString()};
}

int QtUiServices::Message(const std::string& text, const std::string& caption, unsigned type) {
    TRACE_OP(1, "QtUiServices::Message");
    QMessageBox box(QApplication::activeWindow());
    const auto answers = PrepareMessageBox(box, text, caption, type);
    FlushLogFiles(); // the box may wait long for a person, as a dialog does
    box.exec();
    for (const auto& [button, answer] : answers)
        if (box.clickedButton() == button)
            return answer;
    // Closed without a button: the escape answer of the box.
    return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

QStringList NameFiltersOf(const std::string& filter) {
    TRACE_OP(1, "NameFiltersOf");
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (patterns.isEmpty())
            continue;
        patterns.replace(';', ' ');
        if (!description.contains('(') || !description.contains(')'))
            description += " (" + patterns + ")";
        filters.append(description);
    }
    if (filters.isEmpty())
        filters.append("All Files (*)");
    return filters;
}

void PrepareFileDialog(QFileDialog& dialog, const FileRequest& request) {
    TRACE_OP(1, "PrepareFileDialog");
    // Qt's own dialog, so that it can be placed over its owner like every other dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!request.save && (request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                            : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & OFN_OVERWRITEPROMPT));
    dialog.setNameFilters(NameFiltersOf(request.filter));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    dialog.setDirectory(QString::fromStdString(request.folder));
    if (!request.title.empty())
        dialog.setWindowTitle(QString::fromStdString(request.title));
    if (!request.initialName.empty()) {
        const QFileInfo initial(QString::fromStdString(request.initialName));
        dialog.setDirectory(initial.absolutePath());
        if (!initial.fileName().contains('*'))
            dialog.selectFile(initial.fileName());
    }
    if (request.owner) {
        dialog.adjustSize();
        const QPoint centre = request.owner->mapToGlobal(request.owner->rect().center());
        dialog.move(centre.x() - dialog.width() / 2, centre.y() - dialog.height() / 2);
    }
}

std::vector<std::pair<QAbstractButton*, int>> PrepareMessageBox(QMessageBox& box, const std::string& text,
                                                                const std::string& caption, unsigned type) {
    TRACE_OP(1, "PrepareMessageBox");
    const QString shown = ShownText(text);
    // Tabs set a box's figures in columns ("Player Turn\t\t\t1024"), but in a proportional font the tab
    // stops that a label of one width reaches are not those of another: the columns become a table.
    box.setTextFormat(shown.contains('\t') ? Qt::RichText : Qt::PlainText);
    box.setText(shown.contains('\t') ? TabbedAsTable(shown) : shown);
    box.setIcon(IconOf(type));
    box.setWindowTitle(ShownText(caption));
    std::vector<std::pair<QAbstractButton*, int>> answers;
    std::vector<QPushButton*> pushButtons;
    for (const auto& [button, answer] : ButtonsOf(type)) {
        pushButtons.push_back(box.addButton(button));
        answers.emplace_back(pushButtons.back(), answer);
    }
    // A default beyond the box's buttons falls back to the first, as DefaultButton answers.
    const size_t chosen = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(pushButtons[chosen < pushButtons.size() ? chosen : 0]);
    // The box sizes itself to its text; a long caption over a short text would show cut.
    if (box.layout())
        ReserveWidth(*box.layout(), CaptionWidth(box, box.windowTitle()));
    return answers;
}

// A dialog may wait long for a person: the logs are written out first, so that they tell what led to it.
int QtUiServices::RunModal(QDialog& dialog) {
    TRACE_OP(1, "QtUiServices::RunModal");
    FlushLogFiles();
    return DialogResultCode(dialog.exec());
}

void QtUiServices::SetWaitCursor(bool on) {
    TRACE_OP(4, "QtUiServices::SetWaitCursor");
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

QString TabbedAsTable(const QString& text) {
    TRACE_OP(1, "TabbedAsTable");
    QString html;
    bool inTable = false;
    for (const QString& line : text.split('\n')) {
        const bool row = line.contains('\t');
        if (row != inTable)
            html += row ? "<table cellspacing=\"0\" cellpadding=\"0\">" : "</table>";
        inTable = row;
        if (!row) {
            html += line.toHtmlEscaped() + "<br>";
            continue;
        }
        html += "<tr>";
        for (const QString& cell : line.split('\t', Qt::SkipEmptyParts))
            html += "<td style=\"padding-right: 16px\">" + cell.trimmed().toHtmlEscaped() + "</td>";
        html += "</tr>";
    }
    if (inTable)
        html += "</table>";
    return html;
}

} // namespace qx
