#pragma once
// "File Selection Dialog": the game's own chooser of what to play, new scenarios from
// "Scenarios" or saved battles from "Saves", with the play mode to start and a preview of the chosen
// file's title, length, designer and description. One class in two sizes: the large one has no caption
// and a picture background drawn at random from twenty; the small one (FileSelSmallDialog, for screens
// under 800 pixels high) has the caption and no picture. Both have the same controls and behaviour.
//
// Safe forms: OK (and a double click) does nothing while no file is selected, except for the network
// caller, who chooses nothing; the preview takes its folder from the new flag and finds a turn file's
// header as the file's reader does (mail text before it, CR LF line ends); Delete removes only a file
// of the listing, by its bare name, inside "Saves".
#include <QDialog>
#include <QImage>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// What the preview shows of one file.
struct FileSelInfo {
    std::string title;
    std::string turns;
    std::string designer;
    std::string description; // lines joined by blanks, each "\" a line break ("\n")
};

class FileSelDialog : public QDialog {
    Q_OBJECT
public:
    enum class Size { Large, Small };
    // The Status buttons.
    enum Status { NewByName = 101, NewByLength = 102, OldByName = 103, OldByDate = 104 };
    // Control ids, as in both templates.
    enum Id {
        NormalId = 105,
        HostId = 106,
        CallerId = 107,
        EmailId = 108,
        HotSeatId = 109,
        ListId = 110,
        TitleId = 111,
        DesignerId = 112,
        DescriptionId = 113,
        DeleteId = 1026,
        TurnsId = 1027,
        StatusFrameId = 1054,
        ModeFrameId = 1055,
        ListFrameId = 1056,
        OkId = 1,
        CancelId = 2,
        HelpId = 9
    };
    static constexpr int BackgroundCount = 20;
    // Screens less high than this get the small dialog.
    static constexpr int SmallScreenHeight = 800;
    static constexpr const char* Caption = "File Selection Dialog";
    // The preview keeps at most this many characters of a description.
    static constexpr std::size_t DescriptionLimit = 32768;

    explicit FileSelDialog(QWidget* parent, Size size = Size::Large);
    ~FileSelDialog() override;

    // ---- The result ----
    // True when a scenario is chosen, false for a saved battle.
    bool IsNew() const { return isNew_; }
    // The play mode to start: 0, 1, 2, 3 or 5.
    int Mode() const { return mode_; }
    // The chosen entry, a bare file name; empty when nothing is selected.
    const std::string& Selected() const { return selected_; }
    // "Scenarios" for a new scenario, else "Saves".
    const char* Folder() const;

    // ---- The controls ----
    QWidget* Control(int id) const;
    QRadioButton* Radio(int id) const;
    QListWidget* List() const { return list_; }
    // The names listed, in order.
    std::vector<std::string> Entries() const;
    bool IsSmall() const { return size_ == Size::Small; }
    // 1 to 20: the background picture shown; 0 for the plain colour.
    int PictureIndex() const { return pictureIndex_; }
    const QImage& Picture() const { return picture_; }
    // A mode whose start this build lacks has its button disabled; mode 0 is always available.
    void SetModeAvailable(int mode, bool available);
    // Opens on a play mode (the one in force) when its button is there and enabled; else the mode stays.
    void SetMode(int mode);

    // ---- What the controls do ----
    void FillList();
    void ShowInfo();
    void OnStatus(int id);
    void OnMode(int id);
    void OnDelete();
    void OnHelp();
    // Selects an entry by its name; false when it is not listed.
    bool Select(const std::string& name);

    // ---- The Qt-free parts, for the tests ----
    // The extension the saved battles of a play mode have: "btl", "btx", "bte" or "btt".
    static const char* BattleExtension(int mode);
    // The names of the regular files of a folder (a path on this machine) whose extension is the given
    // one, without regard to case, in the order of a Status button. A scenario that cannot be read is
    // left out of the length order with ERROR 100 and its box.
    static std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension,
                                              int status);
    // The scenario's length in turns: the number after the last blank of its third line; 0 when it
    // has none.
    static int ScenarioLength(std::istream& in);
    // The preview of a file of the new flag's kind in a play mode.
    static FileSelInfo ReadInfo(std::istream& in, bool isNew, int mode);

public slots:
    // Ends the dialog as OK only when something is selected (or in mode 2).
    void accept() override;

private:
    void Build();
    void ChooseBackground();
    bool CanAccept() const;
    std::string CurrentName() const;
    std::string FolderPath() const;
    void UpdateButtons();

    Size size_;
    bool isNew_ = true;
    int mode_ = 0;
    std::string selected_;
    int pictureIndex_ = 0;
    QImage picture_;
    std::map<int, QWidget*> controls_;
    QButtonGroup* status_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* turns_ = nullptr;
    QLineEdit* designer_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The small size, for screens under 800 pixels high: the same dialog with its caption and no picture.
class FileSelSmallDialog : public FileSelDialog {
    Q_OBJECT
public:
    explicit FileSelSmallDialog(QWidget* parent) : FileSelDialog(parent, Size::Small) {}
};

// Loads a background picture; false, with the picture null, when the file does not give one.
bool LoadBitmapFromBMPFile(const std::string& path, QImage& picture);
