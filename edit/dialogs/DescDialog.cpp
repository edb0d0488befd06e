/*
 * Edits a scenario's author and description as plain text and turns them back into stored strings
 * when the window is destroyed. OnInitDialog joins the lines with blanks and remembers what the
 * widgets then show. OnDestroy compares against that: only a changed description goes through
 * KeepUnchangedLines, which keeps the untouched lines at both ends and hands the middle to
 * CutLines. The caller reads the results through Author and Lines while the dialog object still
 * exists.
 */
#include "DescDialog.h"

#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "ReinfDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int TextId = 101;
constexpr int AuthorId = 102;
// Limits author and description alike, counted in QString characters before the conversion to file
// text.
constexpr int MaxText = 10239;
constexpr std::size_t MinLine = 60;
} // namespace

namespace edit {

DescDialog::DescDialog(const CharString& author, const List<CharString>& lines, QWidget* parent)
    : CSmartDialog("DescDialog", parent, 0.5f, 0.5f, 1), author_(author) {
    TRACE_OP(1, "DescDialog::DescDialog");
    ListCopy(lines_, lines);
    setWindowTitle("Description Dialog");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Author", this));
    authorEdit_ = new QLineEdit(this);
    authorEdit_->setMaxLength(MaxText);
    SetControl(AuthorId, authorEdit_);
    layout->addWidget(authorEdit_);
    layout->addWidget(new QLabel("Scenario Description", this));
    textEdit_ = new QPlainTextEdit(this);
    SetControl(TextId, textEdit_);
    layout->addWidget(textEdit_);
    layout->addLayout(reinf::StandardButtonRow(*this));
}

DescDialog::~DescDialog() {
    TRACE_OP(1, "DescDialog::~DescDialog");
    ListFreeAll(lines_);
}

std::vector<std::string> DescDialog::CutLines(const std::string& text) {
    TRACE_OP(1, "DescDialog::CutLines");
    std::string flat = text;
    for (char& c : flat)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < flat.size()) {
        // With blanks at 59, 65 and 130 the search begins at 60: the first line is characters 0 to
        // 64, the next starts at 66 and, searched from 126, ends at 130. Empty text gives no line.
        const std::size_t blank = flat.find(' ', start + MinLine);
        if (blank == std::string::npos) {
            lines.push_back(flat.substr(start));
            break;
        }
        lines.push_back(flat.substr(start, blank - start));
        start = blank + 1;
    }
    return lines;
}

std::vector<std::string> DescDialog::KeepUnchangedLines(const std::vector<std::string>& kept,
                                                        const std::string& text) {
    TRACE_OP(1, "DescDialog::KeepUnchangedLines");
    // Used only for comparing. It replaces one character by one, so positions in the edited text
    // still fit the original text.
    const auto shown = [](std::string line) {
        std::replace(line.begin(), line.end(), '\r', '\n');
        return line;
    };
    // Between two blanks, so that every kept line stands between blanks as it was shown.
    const std::string edited = ' ' + shown(text) + ' ';
    // First character not yet matched. With kept lines aa, bb, cc and the text "aa xx cc", the
    // head loop stops at 4 and the tail loop at 6, so only "xx" is cut anew.
    std::size_t from = 1;
    std::size_t head = 0;
    for (; head < kept.size(); ++head) {
        const std::string line = shown(kept[head]);
        if (from + line.size() >= edited.size() || edited.compare(from, line.size(), line) != 0 ||
            edited[from + line.size()] != ' ')
            break;
        from += line.size() + 1;
    }
    std::size_t to = edited.size() - 1;
    std::size_t tail = kept.size();
    for (; tail > head; --tail) {
        const std::string line = shown(kept[tail - 1]);
        // The first test keeps the tail from overlapping characters the head has already claimed.
        if (to < from + line.size() || edited.compare(to - line.size(), line.size(), line) != 0 ||
            edited[to - line.size() - 1] != ' ')
            break;
        to -= line.size() + 1;
    }
    std::vector<std::string> lines(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(head));
    // When nothing lies between head and tail, to is at or before from; the test also keeps the
    // unsigned difference from wrapping. The leading blank of edited explains the from - 1.
    if (to > from) {
        for (const std::string& cut : CutLines(text.substr(from - 1, to - from)))
            lines.push_back(cut);
    }
    lines.insert(lines.end(), kept.begin() + static_cast<std::ptrdiff_t>(tail), kept.end());
    return lines;
}

void DescDialog::OnDestroy() {
    TRACE_OP(1, "DescDialog::OnDestroy");
    if (authorEdit_->text() != shownAuthor_)
        author_ = qx::ToFileText(authorEdit_->text().left(MaxText)).c_str();
    if (textEdit_->toPlainText() != shownText_) {
        // The old lines are copied out first, because the list is freed before it is refilled.
        std::vector<std::string> kept;
        for (const ListNode<CharString>* node = lines_.head; node; node = node->next)
            kept.emplace_back(node->value.c_str());
        ListFreeAll(lines_);
        const std::string text = qx::ToFileText(textEdit_->toPlainText().left(MaxText));
        for (const std::string& line : KeepUnchangedLines(kept, text))
            ListAppend(lines_, CharString(line.c_str()));
    }
    CSmartDialog::OnDestroy();
}

bool DescDialog::OnInitDialog() {
    TRACE_OP(1, "DescDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    authorEdit_->setText(qx::FromFileText(author_.c_str()));
    QString joined;
    for (const ListNode<CharString>* node = lines_.head; node; node = node->next) {
        if (node != lines_.head)
            joined += ' ';
        joined += qx::FromFileText(node->value.c_str());
    }
    textEdit_->setPlainText(joined);
    // Read back from the widgets, which may alter what they are given: the author edit cuts at
    // MaxText, and an untouched longer author must still count as unchanged.
    shownAuthor_ = authorEdit_->text();
    shownText_ = textEdit_->toPlainText();
    return result;
}

void DescDialog::OnOK() {
    TRACE_OP(1, "DescDialog::OnOK");
    if (RefusesUnheld(AuthorId, "The author") || RefusesUnheld(TextId, "The description"))
        return;
    CSmartDialog::OnOK();
}

} // namespace edit
