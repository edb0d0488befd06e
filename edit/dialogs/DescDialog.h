#pragma once
// The author line and the description that the scenario file keeps after its data. The description is
// edited as one text and cut into lines of at least sixty characters when the dialog closes.
#include "CharString.h"
#include "List.h"
#include "xmfc/SmartDialog.h"

#include <QString>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

namespace edit {

class DescDialog : public CSmartDialog {
    Q_OBJECT
public:
    DescDialog(const CharString& author, const List<CharString>& lines, QWidget* parent);
    ~DescDialog() override;

    // Each line runs up to the first blank at its sixtieth character or later, which is dropped; the rest
    // is the last line. Line breaks count as blanks, so that every line stays one line of the file.
    static std::vector<std::string> CutLines(const std::string& text);
    // The lines after an edit of the text the kept lines were shown as, joined by blanks: the kept lines
    // the text still holds whole at its start and at its end stay byte for byte, and only the text
    // between them, which the author changed, is cut anew. A kept carriage return may show as a line
    // break.
    static std::vector<std::string> KeepUnchangedLines(const std::vector<std::string>& kept,
                                                       const std::string& text);

    const CharString& Author() const { return author_; }
    const List<CharString>& Lines() const { return lines_; }
    QLineEdit* AuthorEdit() const { return authorEdit_; }
    QPlainTextEdit* TextEdit() const { return textEdit_; }

protected:
    bool OnInitDialog() override;
    // Reads the author and the cut lines, whether the dialog ended with OK or Cancel.
    void OnDestroy() override;
    // Refuses a letter that the scenario file cannot hold.
    void OnOK() override;

private:
    CharString author_;
    List<CharString> lines_;
    // The author and the text as shown: left as shown, they are kept as read.
    QString shownAuthor_;
    QString shownText_;
    QLineEdit* authorEdit_ = nullptr;
    QPlainTextEdit* textEdit_ = nullptr;
};

} // namespace edit
