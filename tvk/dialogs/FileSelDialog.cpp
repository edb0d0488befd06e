/*
 * Lets the player pick a scenario or saved battle and previews its header. Two radio groups set
 * isNew_ and mode_, which decide the folder and extension; FillList lists the matching files,
 * selects the first and has ShowInfo read it through ReadInfo. A row change runs ShowInfo again,
 * which ends in UpdateButtons, so the buttons match the row. accept stores the name in selected_.
 * Mode 2 is the exception: it lists no files and can be accepted without one. Files are opened by
 * the raw name kept in each row, not by the text shown.
 */
#include "FileSelDialog.h"

#include "Auxiliary.h"
#include "FileNames.h"
#include "FileText.h"
#include "FileTextUi.h"
#include "GameFolders.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PbemFile.h"
#include "Units.h"
#include "xmfc/GroupBox.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A whole line of a battle, scenario or turn file, without one trailing carriage return; false at the
// end of the input and at a line too long for any reader.
bool NextLine(std::istream& in, std::string& line) {
    return pbem::ReadLine(in, line) == pbem::LineRead::Line;
}

// The two templates' sizes in dialog units, turned into pixels as the dialog font of the originals
// measured them (a unit 1.5 pixels wide and 1.625 high).
constexpr int LargeWidth = 683;
constexpr int LargeHeight = 472;
constexpr int SmallWidth = 444;
constexpr int SmallHeight = 284;
// Integer arithmetic, rounding down: the large template's 683 units give 2049 / 2 = 1024 pixels,
// the small one's 444 give 666.
int PixelsWide(int units) {
    return units * 3 / 2;
}
int PixelsHigh(int units) {
    return units * 13 / 8;
}

const QColor PlainBackground(245, 245, 245);
const char* const Encrypted = "*** Encrypted ***";
const char* const Unreadable = "(cannot be read)";

// One row for the radios lambda in Build; id serves as button-group id, object name and key in
// controls_.
struct RadioText {
    int id;
    const char* text;
};
const RadioText StatusTexts[] = {
    {FileSelDialog::NewByName, "New (by Name)"},
    {FileSelDialog::NewByLength, "New (by Length)"},
    {FileSelDialog::OldByName, "Old (by Name)"},
    {FileSelDialog::OldByDate, "Old (by Date)"},
};
const RadioText ModeTexts[] = {
    {FileSelDialog::NormalId, "Normal"},
    {FileSelDialog::HostId, "Direct-Play Host"},
    {FileSelDialog::CallerId, "Direct-Play Caller"},
    {FileSelDialog::EmailId, "Play-By-E-Mail"},
    {FileSelDialog::HotSeatId, "Two-Player Hot-Seat"},
};
// The play mode of each Mode button.
const int ModeOfButton[][2] = {{FileSelDialog::NormalId, 0},
                               {FileSelDialog::HostId, 1},
                               {FileSelDialog::CallerId, 2},
                               {FileSelDialog::EmailId, 3},
                               {FileSelDialog::HotSeatId, 5}};

int ModeOf(int id) {
    for (const auto& [button, mode] : ModeOfButton)
        if (button == id)
            return mode;
    return 0;
}

// The reverse of ModeOf. 0 stands for no button, which the callers test before they use Radio;
// mode 4, for one, has none.
int ButtonOfMode(int mode) {
    for (const auto& [button, mode2] : ModeOfButton)
        if (mode2 == mode)
            return button;
    return 0;
}

std::string Lower(std::string text) {
    // tolower is defined only for values of unsigned char and EOF, so a byte such as 0xE9 must not
    // arrive as a negative char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The last word of a line, blanks and tabs between words, as the readers take the numbers of a line: a
// blank at the line's end ends no word; the whole line when it holds a single word.
std::string LastWord(const std::string& line) {
    const size_t end = line.find_last_not_of(" \t");
    if (end == std::string::npos)
        return "";
    const size_t blank = line.find_last_of(" \t", end);
    // For "1 20 35 " end is 6 and blank is 4, so the word runs from 5 to 6 and is "35"; the search
    // for blank starts at end, which skips the blank at the line's end.
    const size_t begin = blank == std::string::npos ? 0 : blank + 1;
    return line.substr(begin, end + 1 - begin);
}

// No line of a scenario, battle or turn file holds a control letter, the five bytes the code page leaves
// free among them: a binary or damaged file shows none of its bytes. A tab is white space, as in the
// readers.
bool IsPlainText(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const char32_t letter = filetext::LetterOf(c);
        return (letter < 0x20 && letter != U'\t') || (letter >= 0x7F && letter <= 0x9F);
    });
}

// The version line as the battle reader takes it: a number first, the rest of the line left aside.
bool IsVersionLine(const std::string& line) {
    std::istringstream in(line);
    int version = 0;
    // Extraction stops at the first character that is no digit, so "1 x" is read as 1; an empty
    // line or a leading word fails.
    return static_cast<bool>(in >> version) && version >= 1 && version <= Units::NewestVersion;
}

bool IsDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A field as the preview shows it.
std::string Readable(const std::string& text) {
    return IsPlainText(text) ? text : Unreadable;
}

// A name as the listing gives it: one plain component, no separator of either kind.
bool IsBareName(const std::string& name) {
    // The listing and OnDelete both ask this before a name is joined to the folder; "a/b.btl" or
    // ".." would lead elsewhere.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

bool LoadBitmapFromBMPFile(const std::string& path, QImage& picture) {
    TRACE_OP(1, "LoadBitmapFromBMPFile");
    // On failure picture is overwritten with a null image, so a caller that wants to keep its old
    // one passes a separate variable, as ChooseBackground does.
    picture = QImage(QString::fromStdString(path), "BMP");
    return !picture.isNull();
}

FileSelDialog::FileSelDialog(QWidget* parent, Size size) : QDialog(parent), size_(size) {
    TRACE_OP(1, "FileSelDialog::FileSelDialog");
    Build();
    // The dialog's start (OnInitDialog): "New (by Name)" and "Normal" on, the list filled, the background.
    Radio(NewByName)->setChecked(true);
    // Both radios are checked before the connections are made, so OnStatus and OnMode do not run
    // and the list is filled once, by the FillList below.
    Radio(NormalId)->setChecked(true);
    connect(status_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            OnStatus(id);
    });
    connect(modes_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            OnMode(id);
    });
    FillList();
    ChooseBackground();
}

FileSelDialog::~FileSelDialog() = default;

void FileSelDialog::accept() {
    TRACE_OP(1, "FileSelDialog::accept");
    // The state of the OK button is not enough of a guard, since a double click on a row comes
    // here without it.
    if (!CanAccept())
        return;
    // Mode 2 takes no file, so the name is empty whatever the list holds.
    selected_ = mode_ == 2 ? std::string() : CurrentName();
    QDialog::accept();
}

const char* FileSelDialog::BattleExtension(int mode) {
    switch (mode) {
    case 1:
    case 2:
        return "btx";
    case 3:
        return "bte";
    case 5:
        return "btt";
    default:
        return "btl";
    }
}

void FileSelDialog::Build() {
    TRACE_OP(1, "FileSelDialog::Build");
    const bool small = size_ == Size::Small;
    setObjectName(small ? "FileSelSmallDialog" : "FileSelDialog");
    setWindowTitle(Caption);
    // The large template has no caption.
    if (!small)
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The large dialog's frames get a top margin of one text line and 4 pixels, so that their
    // contents do not cover the title.
    const int frameTop = QFontMetrics(font()).height() + 4;
    // A titled frame: owner-drawn in the large dialog, a plain group box in the small one.
    auto frame = [this, small, frameTop](int id, const char* text) -> QWidget* {
        QWidget* box = nullptr;
        if (small)
            box = new QGroupBox(text, this);
        else
            box = new CTGroupBox(text, this);
        box->setObjectName(QString::number(id));
        controls_[id] = box;
        auto* column = new QVBoxLayout(box);
        if (!small)
            column->setContentsMargins(10, frameTop, 10, 8);
        return box;
    };
    auto radios = [this](QWidget* box, QButtonGroup* group, const RadioText* first, const RadioText* last) {
        for (const RadioText* r = first; r != last; ++r) {
            auto* radio = new QRadioButton(r->text, box);
            radio->setObjectName(QString::number(r->id));
            // The constant is the group's id as well, so idToggled hands it to OnStatus and
            // OnMode, and checkedId gives FillList the sort order.
            group->addButton(radio, r->id);
            box->layout()->addWidget(radio);
            controls_[r->id] = radio;
        }
    };
    status_ = new QButtonGroup(this);
    modes_ = new QButtonGroup(this);
    QWidget* statusFrame = frame(StatusFrameId, "Status");
    radios(statusFrame, status_, std::begin(StatusTexts), std::end(StatusTexts));
    QWidget* modeFrame = frame(ModeFrameId, "Mode");
    radios(modeFrame, modes_, std::begin(ModeTexts), std::end(ModeTexts));

    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(ListId));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    controls_[ListId] = list_;
    QWidget* listFrame = nullptr;
    if (small) {
        auto* label = new QLabel("Files", this);
        label->setObjectName(QString::number(ListFrameId));
        controls_[ListFrameId] = label;
        listFrame = new QWidget(this);
        auto* column = new QVBoxLayout(listFrame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(label);
        column->addWidget(list_, 1);
    } else {
        listFrame = frame(ListFrameId, "Scenarios");
        listFrame->layout()->addWidget(list_);
    }

    auto edit = [this](int id) {
        auto* line = new QLineEdit(this);
        line->setObjectName(QString::number(id));
        line->setReadOnly(true);
        controls_[id] = line;
        return line;
    };
    title_ = edit(TitleId);
    turns_ = edit(TurnsId);
    designer_ = edit(DesignerId);
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QString::number(DescriptionId));
    description_->setReadOnly(true);
    controls_[DescriptionId] = description_;
    auto* info = new QGridLayout;
    info->addWidget(new QLabel("Title", this), 0, 0);
    info->addWidget(title_, 0, 1);
    info->addWidget(new QLabel("Turns", this), 1, 0);
    info->addWidget(turns_, 1, 1);
    info->addWidget(new QLabel("Designer", this), 2, 0);
    info->addWidget(designer_, 2, 1);
    info->addWidget(new QLabel("Description", this), 3, 0, Qt::AlignTop);
    info->addWidget(description_, 3, 1);
    info->setRowStretch(3, 1);

    auto button = [this](int id, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        // In a QDialog a push button is auto-default and takes Enter once it has the focus. With
        // that turned off, Enter stays with OK even after a click on Delete.
        b->setAutoDefault(false);
        controls_[id] = b;
        return b;
    };
    delete_ = button(DeleteId, "Delete");
    ok_ = button(OkId, "OK");
    ok_->setDefault(true);
    QPushButton* cancel = button(CancelId, "Cancel");
    QPushButton* help = button(HelpId, "Help");
    connect(delete_, &QPushButton::clicked, this, &FileSelDialog::OnDelete);
    connect(ok_, &QPushButton::clicked, this, &FileSelDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &FileSelDialog::OnHelp);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { ShowInfo(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { accept(); });

    auto* choices = new QVBoxLayout;
    choices->addWidget(statusFrame);
    choices->addWidget(modeFrame);
    choices->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(choices);
    middle->addWidget(listFrame, 2);
    middle->addLayout(info, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    if (!small)
        layout->setContentsMargins(24, 24, 24, 24);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(PixelsWide(small ? SmallWidth : LargeWidth), PixelsHigh(small ? SmallHeight : LargeHeight));
}

bool FileSelDialog::CanAccept() const {
    return mode_ == 2 || !CurrentName().empty();
}

// One of the twenty pictures that exist, drawn at random; a picture that does not load is left out and
// another drawn, so the dialog opens with the plain colour when none loads.
void FileSelDialog::ChooseBackground() {
    TRACE_OP(1, "FileSelDialog::ChooseBackground");
    pictureIndex_ = 0;
    picture_ = QImage();
    std::vector<int> existing;
    if (size_ == Size::Large)
        for (int i = 1; i <= BackgroundCount; ++i) {
            std::string name;
            JoinPath(name, folders::Screens, "FileSelDialogBackground" + std::to_string(i) + ".bmp");
            // Only the numbers present are kept, so gaps in the numbering do no harm; the small
            // dialog collects none and gets the plain colour.
            if (FileExists(qx::ResolvePath(name).c_str()))
                existing.push_back(i);
        }
    while (!existing.empty()) {
        const int drawn = RandomInt(BackgroundCount);
        // A draw of a missing picture stands for one of those left, so that every draw tries one.
        auto at = std::find(existing.begin(), existing.end(), drawn);
        // With 3, 7 and 9 left, a draw of 9 takes 9; a draw of 5 is missing, and (5 - 1) % 3 = 1
        // takes the second, 7.
        if (at == existing.end())
            at = existing.begin() + (drawn - 1) % static_cast<int>(existing.size());
        std::string name;
        JoinPath(name, folders::Screens, "FileSelDialogBackground" + std::to_string(*at) + ".bmp");
        QImage picture;
        if (LoadBitmapFromBMPFile(qx::ResolvePath(name), picture)) {
            pictureIndex_ = *at;
            picture_ = picture;
            break;
        }
        // Each failed load shortens the vector by one, so the loop ends even when no picture
        // loads.
        existing.erase(at);
    }
    QPalette colours = palette();
    if (pictureIndex_ != 0)
        colours.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(picture_))); // tiled
    else
        colours.setColor(QPalette::Window, PlainBackground);
    setPalette(colours);
    setAutoFillBackground(true);
}

QWidget* FileSelDialog::Control(int id) const {
    const auto at = controls_.find(id);
    return at == controls_.end() ? nullptr : at->second;
}

std::string FileSelDialog::CurrentName() const {
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return "";
    // These are the bytes of the file name, not the text ShownName made for display; with them the
    // file can be opened again.
    const QByteArray name = item->data(Qt::UserRole).toByteArray();
    return std::string(name.constData(), static_cast<size_t>(name.size()));
}

// The names come in row order, so an index here is a row number, on which Select relies.
std::vector<std::string> FileSelDialog::Entries() const {
    std::vector<std::string> names;
    for (int row = 0; row < list_->count(); ++row) {
        const QByteArray name = list_->item(row)->data(Qt::UserRole).toByteArray();
        names.emplace_back(name.constData(), static_cast<size_t>(name.size()));
    }
    return names;
}

void FileSelDialog::FillList() {
    TRACE_OP(1, "FileSelDialog::FillList");
    {
        // Quiet, because clearing moves the current row and ShowInfo would run for a list about to
        // be filled; it runs once at the end.
        const QSignalBlocker quiet(list_);
        list_->clear();
    }
    delete_->setEnabled(false);
    if (mode_ != 2) {
        const std::string extension = isNew_ ? "scn" : BattleExtension(mode_);
        for (const std::string& name : ListFiles(FolderPath(), extension, status_->checkedId())) {
            auto* item = new QListWidgetItem(QString::fromStdString(filetext::ShownName(name)), list_);
            item->setData(Qt::UserRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
        }
        if (list_->count() > 0) {
            const QSignalBlocker quiet(list_);
            list_->setCurrentRow(0);
        }
    }
    ShowInfo();
}

const char* FileSelDialog::Folder() const {
    return isNew_ ? folders::Scenarios : folders::Saves;
}

std::string FileSelDialog::FolderPath() const {
    return qx::ResolvePath(Folder());
}

std::vector<std::string> FileSelDialog::ListFiles(const std::string& folder, const std::string& extension,
                                                  int status) {
    TRACE_OP(1, "FileSelDialog::ListFiles");
    struct Entry {
        std::string name;
        long long key = 0;
    };
    std::vector<Entry> entries;
    std::error_code error;
    // The overloads with an error code do not throw on a file error: a folder that cannot be
    // opened gives an empty list, and a failure on the way ends it with the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        // is_regular_file follows links, so a link to a file is listed like the file.
        if (!it->is_regular_file(kind))
            continue;
        const std::string name = it->path().filename().string();
        if (IsBareName(name) && filenames::HasExtension(name, extension))
            entries.push_back({name, 0});
    }
    // The order of arrival is the names' (as a folder listing of the originals gave them).
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const std::string la = Lower(a.name);
        const std::string lb = Lower(b.name);
        // Names that differ only in case, such as "A.btl" and "a.btl", are put in order by their
        // bytes, so the result does not depend on the folder's order.
        return la != lb ? la < lb : a.name < b.name;
    });
    // The orders by length and by date need a key. Both sorts are stable, so files with equal keys
    // stay in name order from the sort above.
    if (status == NewByLength) {
        std::vector<Entry> read;
        for (Entry& entry : entries) {
            const fs::path path = fs::path(folder) / entry.name;
            std::ifstream file(path, std::ios::binary);
            if (!file.is_open()) {
                LOG_AT(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "FileSelDialog::AddFileLength", "%s not found",
                       path.string().c_str());
                // A file that cannot be opened is left out of this order, though the listing by
                // name would have it.
                continue;
            }
            entry.key = ScenarioLength(file);
            read.push_back(entry);
        }
        entries = std::move(read);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.key < b.key; });
    } else if (status == OldByDate) {
        for (Entry& entry : entries) {
            std::error_code time;
            const auto written = fs::last_write_time(fs::path(folder) / entry.name, time);
            entry.key = time ? 0 : static_cast<long long>(written.time_since_epoch().count());
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.key > b.key; });
    }
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (Entry& entry : entries)
        names.push_back(std::move(entry.name));
    return names;
}

void FileSelDialog::OnDelete() {
    TRACE_OP(1, "FileSelDialog::OnDelete");
    const std::string name = CurrentName();
    // Only a saved battle of the listing, by its bare name, in "Saves".
    if (isNew_ || mode_ == 2 || !IsBareName(name) || !filenames::HasExtension(name, BattleExtension(mode_)))
        return;
    if (MessageBoxX("OK to delete selected file?", Caption, MB_OKCANCEL) != IDOK)
        return;
    // The bare name keeps the path in the folder; a link there is removed itself, never what it names.
    const fs::path path = fs::path(FolderPath()) / name;
    std::error_code error;
    // symlink_status looks at the entry itself and not at what a link names. If the file has gone
    // meanwhile the list is just read again.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !(fs::is_regular_file(status) || fs::is_symlink(status)))
        return FillList();
    LOG_AT(LOG_ENGINE, false, INFO, 0, "FileSelDialog::OnDelete", "in %s(), deleting %s", "OnDelete",
           path.string().c_str());
    if (!fs::remove(path, error))
        LOG_AT(LOG_ERROR, true, ERROR, ID_TEXT, "FileSelDialog::OnDelete", "%s could not be deleted",
               path.string().c_str());
    FillList();
}

void FileSelDialog::OnHelp() {
    TRACE_OP(1, "FileSelDialog::OnHelp");
    OpenManualAt(manuals::DialogHelp, Caption);
}

void FileSelDialog::OnMode(int id) {
    TRACE_OP(1, "FileSelDialog::OnMode");
    const int before = mode_;
    mode_ = ModeOf(id);
    // Mode 2 lists no files, so the choice of list and order has no effect there and is greyed.
    for (const RadioText& r : StatusTexts)
        Radio(r.id)->setEnabled(mode_ != 2);
    // Refilling moves the selection to the first row, so it is done only when the files change.
    // New scenarios going from mode 0 to 3 keep "scn" and their row; old battles go from "btl" to
    // "bte" and need it, as does entering or leaving mode 2.
    if (!isNew_ || (before == 2) != (mode_ == 2))
        FillList();
    else
        UpdateButtons();
}

void FileSelDialog::OnStatus(int id) {
    TRACE_OP(1, "FileSelDialog::OnStatus");
    isNew_ = id == NewByName || id == NewByLength;
    // ReadInfo stops after the turns for a saved battle, so these two fields would stay empty.
    designer_->setEnabled(isNew_);
    description_->setEnabled(isNew_);
    // The large dialog heads its list with what it holds; the small one labels it "Files" either way.
    if (auto* frame = qobject_cast<CTGroupBox*>(Control(ListFrameId)))
        frame->SetText(isNew_ ? "Scenarios" : "Files");
    FillList();
}

QRadioButton* FileSelDialog::Radio(int id) const {
    // Null for an id that is missing or no radio; callers use the result unchecked, so they pass
    // only ids from the tables.
    return qobject_cast<QRadioButton*>(Control(id));
}

// Reads by position: version line, title, turns, twelve lines passed over, more up to a line "0",
// the designer, then the description up to its limit. A file that ends early returns what has been
// read so far.
FileSelInfo FileSelDialog::ReadInfo(std::istream& in, bool isNew, int mode) {
    TRACE_OP(1, "FileSelDialog::ReadInfo");
    FileSelInfo info;
    std::string line;
    if (!isNew && (mode == 3 || mode == 5)) {
        // A turn file: its header, wherever the mail put it; a scrambled one shows nothing of its battle.
        const pbem::Header header = pbem::FindHeader(in);
        if (header == pbem::Header::None)
            return info;
        if (pbem::IsScrambled(header)) {
            info.title = Encrypted;
            return info;
        }
        // A turn file has this extra line before the version line; taking it here brings both
        // kinds to the same place.
        if (!NextLine(in, line)) // the side line
            return info;
    }
    // The network battle is enciphered: nothing of it is shown.
    const bool shown = isNew || mode != 1;
    std::string title;
    if (!NextLine(in, line) || !NextLine(in, title) || !shown)
        return info;
    if (!IsVersionLine(line)) {
        info.title = Unreadable;
        return info;
    }
    info.title = Readable(title);
    if (!NextLine(in, line))
        return info;
    const std::string turns = LastWord(line);
    info.turns = IsDigits(turns) ? turns : Unreadable;
    if (!isNew)
        return info;
    for (int i = 0; i < 12; ++i)
        if (!NextLine(in, line))
            return info;
    // The block has no count; a line that is exactly "0" ends it, so a "0" with a blank beside it
    // does not.
    do {
        if (!NextLine(in, line))
            return info;
    } while (line != "0");
    if (!NextLine(in, line))
        return info;
    info.designer = Readable(line);
    std::string description;
    bool first = true;
    // Lines are joined with a blank. The size is tested before each read, so the last line may
    // overshoot the limit and is cut below.
    while (description.size() < DescriptionLimit && NextLine(in, line)) {
        if (!first)
            description += ' ';
        description += line;
        first = false;
    }
    if (description.size() > DescriptionLimit)
        description.resize(DescriptionLimit);
    // Readable comes before the replacement: it rejects control letters, and the line breaks put
    // in for backslashes would make it refuse the whole text.
    description = Readable(description);
    std::replace(description.begin(), description.end(), '\\', '\n');
    info.description = description;
    return info;
}

// The turns stand in the third line's last word, as in ReadInfo: "3 1 24" gives 24. 0 stands for a
// file too short, a word that starts with no number or one outside 0 to 1000000, and such files
// come first in the order by length.
int FileSelDialog::ScenarioLength(std::istream& in) {
    std::string line;
    for (int i = 0; i < 3; ++i)
        if (!NextLine(in, line))
            return 0;
    const std::string number = LastWord(line);
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    if (end == number.c_str() || value < 0 || value > 1000000)
        return 0;
    return static_cast<int>(value);
}

bool FileSelDialog::Select(const std::string& name) {
    const std::vector<std::string> names = Entries();
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end())
        return false;
    // The row change runs ShowInfo, so preview and selected_ follow; selecting the current row
    // again sends no signal and needs none.
    list_->setCurrentRow(static_cast<int>(at - names.begin()));
    return true;
}

void FileSelDialog::SetMode(int mode) {
    TRACE_OP(1, "FileSelDialog::SetMode");
    const int id = ButtonOfMode(mode);
    // setChecked leads to OnMode through the group's signal, so mode_ is not set here. A number
    // without a button or a disabled button changes nothing.
    if (id != 0 && Radio(id)->isEnabled())
        Radio(id)->setChecked(true);
}

void FileSelDialog::SetModeAvailable(int mode, bool available) {
    TRACE_OP(1, "FileSelDialog::SetModeAvailable");
    const int id = ButtonOfMode(mode);
    // Normal cannot be switched off, since it is what a mode that goes away falls back to.
    if (mode == 0 || id == 0)
        return;
    Radio(id)->setEnabled(available);
    // Switching off mode 3 while it is chosen checks Normal, and OnMode then sets mode_ to 0 and
    // refreshes the list if needed.
    if (!available && mode_ == mode)
        Radio(NormalId)->setChecked(true);
}

void FileSelDialog::ShowInfo() {
    TRACE_OP(1, "FileSelDialog::ShowInfo");
    // Emptied first, so that a missing or unreadable file leaves no text of the previous one.
    selected_.clear();
    title_->clear();
    turns_->clear();
    designer_->clear();
    description_->clear();
    const std::string name = CurrentName();
    if (!name.empty()) {
        selected_ = name;
        // The folder is the new flag's, whatever the name holds.
        std::ifstream file(fs::path(FolderPath()) / name, std::ios::binary);
        if (file.is_open()) {
            const FileSelInfo info = ReadInfo(file, isNew_, mode_);
            // Each edit shows the start of its text.
            for (const auto& [edit, text] : {std::pair{title_, &info.title}, std::pair{turns_, &info.turns},
                                             std::pair{designer_, &info.designer}}) {
                edit->setText(qx::FromFileText(*text));
                edit->setCursorPosition(0);
            }
            description_->setPlainText(qx::FromFileText(info.description));
        }
    }
    UpdateButtons();
}

void FileSelDialog::UpdateButtons() {
    const bool selected = !CurrentName().empty();
    ok_->setEnabled(mode_ == 2 || selected);
    // Delete is for saved battles only, matching the test OnDelete makes again before it removes
    // anything.
    delete_->setEnabled(!isNew_ && mode_ != 2 && selected);
}
