#pragma once
// The base of almost every dialog: placed at a fraction of its parent's client area, its position
// and size remembered per dialog in the profile section "DialogPreferences", kept on the work area
// of its monitor, never smaller than its designed size, and with a resizing layout for its
// controls. The non-modal form passes the program's keys on to the main window and cannot be
// shown behind the program's back.
#include "FieldRange.h"

#include <QDialog>
#include <QTimer>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// One control of a resizing layout: anchor 1 top, 2 bottom, 4 right, 8 left; grow 1 width, 2 height.
struct LayoutItem {
    int id;
    int anchor;
    int grow;
};
enum LayoutAnchor : int { ANCHOR_TOP = 1, ANCHOR_BOTTOM = 2, ANCHOR_RIGHT = 4, ANCHOR_LEFT = 8 };
enum LayoutGrow : int { GROW_WIDTH = 1, GROW_HEIGHT = 2 };

// The share of the dialog's growth, in percent, by which a control moves and grows.
struct LayoutRatios {
    int moveX;
    int moveY;
    int sizeX;
    int sizeY;
};
// nW and nH are the numbers of items that share the width and height growth (0 when not shared).
LayoutRatios LayoutRatiosOf(const LayoutItem& item, const QRect& control, const QSize& initial, int nW,
                            int nH);

// A window rectangle moved (and, for a resizable window, shrunk down to its minimum) onto a work area.
QRect KeptOnWorkArea(QRect r, const QRect& workArea, bool resizable, const QSize& minimum);
// Moves a window, frame and all, onto the work area of its monitor; r is its client area on the screen.
void KeepOnMonitor(QWidget* window, const QRect& r);

// Shows why a typed value was refused in a box with the caption given, then puts the focus on the
// control with its text selected, so that the person corrects it where it was typed.
void RefuseInput(QWidget* control, const char* text, const char* caption);
// Refuses a typed text that holds a letter the files cannot hold, naming the field and the letter: true
// when it did.
bool RefuseUnheldLetter(QWidget* control, const QString& text, const char* field, const char* caption);

class CSmartDialog : public QDialog {
    Q_OBJECT
public:
    CSmartDialog(const char* templateName, QWidget* parent, float vertical, float horizontal, int remember);
    // The name comes from the dialog's object name when it is created.
    CSmartDialog(float vertical, float horizontal, int remember, QWidget* parent = nullptr);
    ~CSmartDialog() override;

    // Runs the dialog modally through the UI service; IDOK or IDCANCEL.
    int DoModal();
    // Runs the dialog's creation (name, placement, layout) without showing it.
    void Create();

    // Deletes every dialog's remembered placement.
    static void ClearAllPreferences();
    // The top-left corner, in the parent's client coordinates, of a dialog of a size placed by fractions.
    static QPoint PlaceByFractions(const QRect& parentClient, const QSize& size, float vertical,
                                   float horizontal);

    void AddLayoutItems(const std::vector<LayoutItem>& items, int mode);
    // The controls of the dialog by id, for the layout items.
    QWidget* Control(int id) const;
    void SetControl(int id, QWidget* control);
    // A resizable dialog gets a size grip and the resizing layout; others keep their size.
    void SetResizable(bool on) { resizable_ = on; }
    bool IsResizable() const { return resizable_; }

    // The edit box of the id read through its field at OK; false, with the box shown and the focus on
    // the edit, when the field refuses the text. The dialog then stays open with what was entered.
    bool ReadField(int id, const FieldRange& range, int& value);
    // An edit box holding a hex as two whole numbers, the column and the row.
    bool ReadHexField(int id, const char* label, int& x, int& y);
    // A refusal of what was entered in the control of the id (none when 0).
    void Refuse(int id, const char* text);
    // Refuses the text of the edit of the id (one line or many) when it holds a letter the files cannot
    // hold, naming the field and the letter: true then.
    bool RefusesUnheld(int id, const char* field);

    const std::string& Name() const { return name_; }
    QRect InitialPlacement() const;
    QSize MinimumSize() const;
    std::string PreferenceName(const char* key) const;
    int ReadPreference(const char* key, int fallback) const;
    void RestorePlacement();
    void SavePlacement();
    void WritePreference(const char* key, int value) const;

public slots:
    void accept() override;
    void reject() override;

protected:
    virtual void OnCreate();
    virtual void OnShowWindow(bool shown);
    virtual void OnClose();
    virtual void OnExitSizeMove();
    // Runs when the dialog's window goes away (after a modal run, or with the dialog while visible);
    // an override records its controls, then calls this one, which saves the placement.
    virtual void OnDestroy();
    virtual void OnDisplayChange();
    virtual void OnGetMinMaxInfo();
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    bool InModalLoop() const { return modalLoop_; }

private:
    struct Layout {
        QWidget* control;
        QRect original;
        LayoutRatios ratios;
    };
    void ApplyLayout();
    void EnsureCreated();
    void MoveTo(const QRect& r);
    void WidenForCaption();
    QRect WindowRect() const;

    std::mutex placementMutex_;
    std::string name_;
    float vertical_;
    float horizontal_;
    int remember_;
    QRect initial_; // position (screen) and designed size
    mutable std::mutex sizeMutex_;
    int minimumWidth_ = 0;
    int minimumHeight_ = 0;
    bool resizable_ = false;
    bool created_ = false;
    bool modalLoop_ = false;
    QRect placed_; // where this class last put the dialog itself
    QTimer sizeMove_;
    std::map<int, QWidget*> controls_;
    std::vector<Layout> layout_;
};

class CSmartDialogNonModal : public CSmartDialog {
    Q_OBJECT
public:
    CSmartDialogNonModal(float vertical, float horizontal, int remember, QWidget* parent = nullptr);

    // Turns key forwarding on: every key press not in [first, last) (virtual-key codes) goes to the
    // parent window.
    void SetKeptKeys(const int* first, const int* last);
    // Shows (SW_SHOW) or hides; only this makes the dialog visible.
    bool ShowWindow(int command);
    // Shown by ShowWindow and not hidden since, by ShowWindow or by the user closing it.
    bool IsShown() const { return shown_; }
    bool ForwardsKeys() const { return forwardKeys_; }
    const std::vector<int>& KeptKeys() const { return keptKeys_; }

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // True when the key press was handled here: an accelerator of the main window, or a key passed on.
    virtual bool PreTranslateMessage(QKeyEvent* event);

private:
    bool shown_ = false;
    bool forwardKeys_ = false;
    std::vector<int> keptKeys_;
};
