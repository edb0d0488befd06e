#include "MainWindow.h"

#include "Application.h"
#include "Auxiliary.h"
#include "CommandRouter.h"
#include "FileText.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "xmfc/Gdi.h"
#include "xmfc/SmartDialog.h"

#include <QGridLayout>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QWheelEvent>
#include <algorithm>
#include <string>

namespace {

enum Command {
    CmdNew = 101,
    CmdOpen = 102,
    CmdSave = 103,
    CmdSaveAs = 104,
    CmdExit = 105,
    CmdHelp = 201,
    CmdAbout = 202,
    CmdLogLevel0 = 203,
    CmdLogLevel9 = 212,
};

// "MainMenu".
const qx::MenuEntry MainMenu[] = {
    {qx::MenuPopup, "&File"},  {CmdNew, "New..."},
    {CmdOpen, "Open..."},      {CmdSave, "Save"},
    {CmdSaveAs, "Save As..."}, {qx::MenuSeparator, ""},
    {CmdExit, "Exit"},         {qx::MenuPopupEnd, ""},
    {qx::MenuPopup, "&Help"},  {CmdHelp, "General Help (F1)"},
    {CmdAbout, "About "},      {qx::MenuPopupEnd, ""},
};

const qx::CommandPrompt Prompts[] = {
    {CmdNew, "Start new parameter data file\nNew Parameter Data"},
    {CmdOpen, "Open old parameter data file\nOld Parameter Data"},
    {CmdSave, "Save current parameter data\nSave Parameter Data"},
    {CmdSaveAs, "Save current parameter data under different name\nSave Parameter Data As"},
    {CmdExit, "Exit program\nExit"},
    {CmdHelp, "Display general help file\nGeneral Help"},
    {CmdAbout, "Display information about program\nAbout"},
};

const char* const ReadyText = "Ready";
const char* const Filter = "Parameter Data Files (*.pdt)|*.pdt|";

// The first value field of a group, or of the groups in it, whose edit box is not a number of its
// range, with the group it lies in.
const ValueField* RefusedField(const CompoundField& group, const CompoundField*& owner) {
    for (const auto& child : group.Children()) {
        if (const auto* inner = dynamic_cast<const CompoundField*>(child.get())) {
            if (const ValueField* found = RefusedField(*inner, owner))
                return found;
        } else if (const auto* value = dynamic_cast<const ValueField*>(child.get());
                   value && value->Refusal().Length() > 0) {
            owner = &group;
            return value;
        }
    }
    return nullptr;
}

// The scroll range of one axis: the rows (or columns) the form reaches past the client area, a part
// of one counting whole.
int ScrollRange(int form, int client, int unit) {
    return client < form ? (form - client + unit - 1) / unit : 0;
}

} // namespace

MainWindow::MainWindow() {
    TRACE_OP(1, "MainWindow::MainWindow");
    tellsLeftOut = true;
    root_ = BuildParamForm(record_, leaves_);
    OnCreate();
}

MainWindow::~MainWindow() {
    TRACE_OP(1, "MainWindow::~MainWindow");
}

void MainWindow::AddCommands() {
    TRACE_OP(1, "MainWindow::AddCommands");
    qx::CommandRouter& commands = Commands();
    commands.Add(CmdNew, [this] { OnFileNew(); });
    commands.Add(CmdOpen, [this] { OnOpen(); });
    commands.Add(CmdSave, [this] { OnSave(); });
    commands.Add(CmdSaveAs, [this] { OnSaveAs(); });
    commands.Add(CmdExit, [this] { OnFileExit(); });
    commands.Add(CmdHelp, [this] { OnHelp(); });
    commands.Add(CmdAbout, [this] { OnAbout(); });
    commands.AddRange(CmdLogLevel0, CmdLogLevel9, [](int id) { SetLogLevel(id - CmdLogLevel0); });
    commands.SetPrompts(Prompts);
    // "ProgramAccel".
    commands.AddAccelerator(CmdHelp, QKeySequence(Qt::Key_F1));
    for (int digit = 0; digit <= 9; ++digit)
        commands.AddAccelerator(CmdLogLevel0 + digit,
                                QKeySequence(Qt::CTRL | Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + digit)));
}

bool MainWindow::CanClose() {
    TRACE_OP(1, "MainWindow::CanClose");
    if (root_->IsModified())
        modified = true;
    return XCWindow::CanClose();
}

void MainWindow::DataToFields() {
    TRACE_OP(1, "MainWindow::DataToFields");
    for (const FormLeaf& leaf : leaves_) {
        if (leaf.real)
            leaf.realField->SetValue(*leaf.real);
        else if (leaf.flag)
            leaf.intField->SetValue(*leaf.flag ? 1 : 0);
        else
            leaf.intField->SetValue(*leaf.integer);
    }
    root_->SetModified(false);
}

// Runs for every event of the window, so it writes no trace.
bool MainWindow::event(QEvent* event) {
    // An empty prompt (the pointer left a menu entry) brings back the idle text.
    if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        statusBar()->showMessage(ReadyText);
        return true;
    }
    return XCWindow::event(event);
}

// Runs for every event of the client area, so it writes no trace.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Resize)
        OnSize();
    return XCWindow::eventFilter(watched, event);
}

void MainWindow::FieldsToData() {
    TRACE_OP(1, "MainWindow::FieldsToData");
    for (const FormLeaf& leaf : leaves_) {
        if (leaf.real)
            *leaf.real = leaf.realField->GetValue();
        else if (leaf.flag)
            *leaf.flag = leaf.intField->GetValue() != 0;
        else
            *leaf.integer = leaf.intField->GetValue();
    }
}

bool MainWindow::FormHoldsNumbers() {
    TRACE_OP(1, "MainWindow::FormHoldsNumbers");
    const CompoundField* group = nullptr;
    const ValueField* field = RefusedField(*root_, group);
    if (!field)
        return true;
    QLineEdit* edit = field->EditControl();
    const std::string text = "The field \"" + std::string(field->Label().c_str()) + "\" of \"" +
                             group->Label().c_str() + "\" " +
                             (field->HoldsNumber() ? "holds" : "does not hold a number:") + " \"" +
                             edit->text().left(40).toStdString() + "\".\n" + field->Refusal().c_str() +
                             ".\nCorrect it there before saving.";
    ScrollVertical(std::min(0, 1 - edit->y() / RowHeight));
    RefuseInput(edit, text.c_str(), "Parameter Data");
    return false;
}

void MainWindow::LayoutFields() {
    TRACE_OP(1, "MainWindow::LayoutFields");
    const QSize client = viewport_->size();
    const int formWidth = root_->GetWidth();
    const int formHeight = root_->GetHeight();
    vrange_ = ScrollRange(formHeight, client.height(), RowHeight);
    vpage_ = vrange_ > 0 ? client.height() / RowHeight : 0;
    hrange_ = ScrollRange(formWidth, client.width(), ColumnWidth);
    hpage_ = hrange_ > 0 ? client.width() / ColumnWidth : 0;
    {
        const QSignalBlocker blockV(vbar_);
        const QSignalBlocker blockH(hbar_);
        vbar_->setRange(0, vrange_);
        vbar_->setPageStep(std::max(1, vpage_));
        hbar_->setRange(0, hrange_);
        hbar_->setPageStep(std::max(1, hpage_));
    }
    vbar_->setVisible(vrange_ > 0);
    hbar_->setVisible(hrange_ > 0);
    // A window grown past the form brings a scrolled form back into view.
    ScrollVertical(vpos_);
    ScrollHorizontal(hpos_);
}

void MainWindow::NewData() {
    TRACE_OP(1, "MainWindow::NewData");
    record_.Clear();
    DataToFields();
    UpdateTitle();
}

void MainWindow::OnAbout() {
    TRACE_OP(1, "MainWindow::OnAbout");
    const std::string text = windowTitle().toStdString() + ", Version " + Application::BuildDate();
    MessageBoxX(text.c_str(), "About ", MB_OK | MB_ICONINFORMATION);
}

void MainWindow::OnCreate() {
    TRACE_OP(1, "MainWindow::OnCreate");
    setWindowTitle(WindowTitle);
    auto* client = new QWidget(this);
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    viewport_ = new QWidget(client);
    vbar_ = new QScrollBar(Qt::Vertical, client);
    hbar_ = new QScrollBar(Qt::Horizontal, client);
    grid->addWidget(viewport_, 0, 0);
    grid->addWidget(vbar_, 0, 1);
    grid->addWidget(hbar_, 1, 0);
    setCentralWidget(client);

    font_ = NewFont("MS Sans Serif", 14, 0, 0, 0, 700, 0, false, false, false, 0, 0, 0, 0);
    // The face standing in is wider than the one the form was laid out for; the condensed cut keeps
    // the labels inside their 160 pixels.
    font_->setStretch(QFont::Condensed);
    form_ = new QWidget(viewport_);
    form_->setFont(*font_);
    root_->Create(form_);
    root_->MoveTo(0, 0);
    form_->resize(root_->GetWidth(), root_->GetHeight());
    viewport_->installEventFilter(this);
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int value) { ScrollVertical(-value); });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int value) { ScrollHorizontal(-value); });

    AddCommands();
    Commands().BuildMenuBar(menuBar(), MainMenu);
    statusBar()->showMessage(ReadyText);
    UpdateTitle();
}

void MainWindow::OnFirstPaint() {
    TRACE_OP(1, "MainWindow::OnFirstPaint");
    Commands().Execute(CmdOpen);
}

void MainWindow::OnFileSave() {
    TRACE_OP(1, "MainWindow::OnFileSave");
    if (FormHoldsNumbers())
        XCWindow::OnFileSave();
}

void MainWindow::OnFileSaveAs() {
    TRACE_OP(1, "MainWindow::OnFileSaveAs");
    if (FormHoldsNumbers())
        XCWindow::OnFileSaveAs();
}

void MainWindow::OnHelp() {
    TRACE_OP(1, "MainWindow::OnHelp");
    OpenManual("qxparam.pdf");
}

void MainWindow::OnOpen() {
    TRACE_OP(1, "MainWindow::OnOpen");
    SetFolder("Data");
    OnFileOpen();
    UpdateTitle();
}

void MainWindow::OnSave() {
    TRACE_OP(1, "MainWindow::OnSave");
    OnFileSave();
    UpdateTitle();
}

void MainWindow::OnSaveAs() {
    TRACE_OP(1, "MainWindow::OnSaveAs");
    OnFileSaveAs();
    UpdateTitle();
}

void MainWindow::OnSize() {
    TRACE_OP(2, "MainWindow::OnSize");
    form_->move(hpos_ * ColumnWidth, vpos_ * RowHeight);
    LayoutFields();
}

void MainWindow::OpenData(XCData& descriptor) {
    TRACE_OP(1, "MainWindow::OpenData");
    descriptor.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    descriptor.SetFilter(Filter);
    descriptor.SetDefaultExtension("pdt");
    descriptor.SetDefaultName("Data\\");
    descriptor.SetFolder("Data");
}

// A refused file leaves the record and the form as they were, with whatever was typed in it and not yet
// saved: the framework keeps such changes, and their mark, when no file opens. The caption goes on naming
// the document the form holds, while the box that tells of the refusal is open too.
bool MainWindow::ReadData(std::istream& in, const char* path) {
    TRACE_OP(1, "MainWindow::ReadData");
    if (!record_.Read(in))
        return false;
    DataToFields();
    UpdateTitle();
    return true;
}

void MainWindow::SaveData(XCData& descriptor) {
    TRACE_OP(1, "MainWindow::SaveData");
    descriptor.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    descriptor.SetFilter(Filter);
    descriptor.SetDefaultExtension("pdt");
    descriptor.SetDefaultName("Data\\main.pdt");
    descriptor.SetFolder("Data");
}

void MainWindow::ScrollHorizontal(int position) {
    TRACE_OP(2, "MainWindow::ScrollHorizontal");
    hpos_ = std::clamp(position, -hrange_, 0);
    form_->move(hpos_ * ColumnWidth, vpos_ * RowHeight);
    const QSignalBlocker block(hbar_);
    hbar_->setValue(-hpos_);
    viewport_->update();
}

void MainWindow::ScrollVertical(int position) {
    TRACE_OP(2, "MainWindow::ScrollVertical");
    vpos_ = std::clamp(position, -vrange_, 0);
    form_->move(hpos_ * ColumnWidth, vpos_ * RowHeight);
    const QSignalBlocker block(vbar_);
    vbar_->setValue(-vpos_);
    viewport_->update();
}

void MainWindow::UpdateTitle() {
    TRACE_OP(1, "MainWindow::UpdateTitle");
    QString text = WindowTitle;
    if (!title.IsBlank())
        text += " - " + QString::fromStdString(filetext::ShownName(title.c_str()));
    setWindowTitle(text);
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    TRACE_OP(2, "MainWindow::wheelEvent");
    // Fine-stepping wheels and touch pads send parts of a notch; they add up to whole rows.
    wheelDelta_ += event->angleDelta().y();
    const int rows = wheelDelta_ / 120;
    wheelDelta_ -= rows * 120;
    if (rows != 0)
        ScrollVertical(vpos_ + rows);
    event->accept();
}

bool MainWindow::WriteData(std::ostream& out) {
    TRACE_OP(1, "MainWindow::WriteData");
    // The mark stays until the framework has the file safely in place, so a failed save still asks
    // before the edits can be dropped.
    if (root_->IsModified())
        modified = true;
    FieldsToData();
    DataToFields();
    const bool written = record_.Write(out);
    UpdateTitle();
    return written;
}
