/*
 * Shows a text report in a read-only box, either modal or beside play. SetText formats and keeps
 * the text; a modal report puts it into the box in OnInitDialog, any other shows it at once.
 * Self-closing has to be switched on before SetText, because the formatting depends on it, and
 * before OnInitDialog, which starts the timer. During the countdown OK only stops it; after that
 * OK closes the dialog.
 */
#include "ReportDialog.h"

#include "FileTextUi.h"
#include "Logging.h"
#include "WorkAreas.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <strings.h>

ReportDialog::ReportDialog(const char* templateName, QWidget* parent, bool modal)
    : CSmartDialog(templateName, parent, 0.75f, 0.25f, 3), modal_(modal) {
    TRACE_OP(1, "ReportDialog::ReportDialog");
    setWindowTitle("Report Dialog");
    edit_ = new QPlainTextEdit(this);
    edit_->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    // Only this one template, compared without regard to case, goes without a Cancel button.
    const bool withCancel = strcasecmp(templateName, "reportokdialog") != 0;
    QPushButton* cancel = withCancel ? buttons->addButton("Cancel", QDialogButtonBox::RejectRole) : nullptr;
    connect(ok_, &QPushButton::clicked, this, [this]() { OnOK(); });
    if (cancel)
        connect(cancel, &QPushButton::clicked, this, [this]() { OnCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    SetControl(101, edit_);
    SetControl(1, ok_);
    if (cancel)
        SetControl(2, cancel);
    // A report beside play must not take the keys from the map.
    if (!modal_)
        setAttribute(Qt::WA_ShowWithoutActivating);
    closer_.setSingleShot(true);
    // The base class is called directly: this class's own OnOK would only stop the countdown and
    // leave the report open.
    connect(&closer_, &QTimer::timeout, this, [this]() { CSmartDialog::OnOK(); });
    resize(420, 260);
}

// "A!b\nC\n" becomes "Ab\r\nC" in an ordinary report and "AC" in a self-closing one. A null text
// gives an empty result.
std::string ReportDialog::FormatText(const char* text, bool autoClose) {
    TRACE_OP(2, "ReportDialog::FormatText");
    std::string out;
    const size_t length = text ? std::strlen(text) : 0;
    for (size_t i = 0; i < length && out.size() < MaxText; ++i) {
        const char c = text[i];
        if (c == '!') {
            if (autoClose) {
                // This stops on the line feed, and the loop's own step then passes over it, so the
                // hidden rest of the line leaves no line break behind.
                while (i < length && text[i] != '\n')
                    ++i;
            }
            continue;
        }
        if (c == '\n') {
            if (i + 1 < length)
                out += "\r\n";
            continue;
        }
        out += c;
    }
    // A line break adds two characters at once, so a text of 10239 can grow to 10241 before the
    // loop ends; the extra one is cut here.
    return out.size() > MaxText ? out.substr(0, MaxText) : out;
}

QPoint ReportDialog::LowerLeftPlace(const QRect& screen, const QSize& size) {
    // On a 1600 by 900 screen at the origin, a 420 by 260 report goes to x = 400 - 210 = 190 and y
    // = 675 - 130 = 545.
    return QPoint(screen.x() + screen.width() / 4 - size.width() / 2,
                  screen.y() + screen.height() * 3 / 4 - size.height() / 2);
}

bool ReportDialog::OnInitDialog() {
    TRACE_OP(1, "ReportDialog::OnInitDialog");
    if (title_.Length() > 0)
        setWindowTitle(qx::FromFileText(title_.c_str()));
    ShowText();
    if (autoClose_) {
        closer_.start(autoCloseDelay_);
        ok_->setText("Stop");
    }
    return CSmartDialog::OnInitDialog();
}

void ReportDialog::OnOK() {
    TRACE_OP(1, "ReportDialog::OnOK");
    if (autoClose_) {
        closer_.stop();
        // Clearing the flag makes the next press of OK close the report.
        autoClose_ = false;
        ok_->setText("OK");
        return;
    }
    CSmartDialog::OnOK();
}

void ReportDialog::OnShowWindow(bool shown) {
    TRACE_OP(1, "ReportDialog::OnShowWindow");
    CSmartDialog::OnShowWindow(shown);
    if (!shown || modal_ || ReadPreference("POS_SAVED", 0) != 0)
        return;
    const std::vector<QRect> screens = qx::WorkAreas();
    if (screens.empty())
        return;
    const QRect place(LowerLeftPlace(screens.front(), size()), size());
    move(place.topLeft());
    KeepOnMonitor(this, geometry());
}

void ReportDialog::SetText(const char* text, const char* title) {
    TRACE_OP(1, "ReportDialog::SetText");
    title_ = title ? title : "";
    text_ = FormatText(text, autoClose_);
    if (modal_)
        return;
    ShowText();
    if (title_.Length() > 0)
        setWindowTitle(qx::FromFileText(title_.c_str()));
    show();
}

QString ReportDialog::Shown() const {
    return edit_->toPlainText();
}

void ReportDialog::ShowText() {
    // The kept text has CR LF line ends; the box gets plain line feeds.
    edit_->setPlainText(qx::FromFileText(text_.c_str()).replace("\r\n", "\n"));
}
