#pragma once
// The submap editor's window: the base map in a scrolling view with the sub-map's rectangle over it, the
// menus File, Mode, Display, Options and Help, the tool bar and the status bar. Its document is the
// sub-map file; the base map it stands on is read from the maps folder and never written. In corner mode
// a left click moves the upper-left corner and a right click the lower-right one; in label mode a left
// click adds a label and a right click deletes the nearest one.
#include "Submap.h"
#include "xmfc/Window.h"

#include <memory>
#include <string>

class Control;
class EditorStatusBar;
class FlowToolBar;
class JumpDialog;
class MapEdit;

namespace qxsub {

class LabelDialog;

class MainWindow : public XCWindow {
    Q_OBJECT
public:
    static constexpr const char* WindowTitle = "Vellmar Submap Editor";
    static constexpr const char* Manual = "qxsub.pdf";
    static constexpr const char* MapFilter = "Map Files (*.map)|*.map|";
    enum Mode { CornerMode = 0, LabelMode = 1 };
    // The tool bar's entries in their order, 0 a separator.
    static constexpr int ToolBarIds[] = {1401, 0, 101, 102, 103, 0, 1501, 1502, 902, 0, 1201};

    explicit MainWindow(std::string startupFile = {});
    ~MainWindow() override;

    // ---- The document ----
    // A document without a base map holds nothing a sub-map file can carry: closing it asks nothing.
    bool CanClose() override;
    // New asks for a base map of the maps folder. Cancel or a base map refused (missing, outside the
    // maps folder, unreadable, itself a sub-map) leaves the document, its name and its changed mark as
    // they were.
    void NewData() override;
    // Refused, with a message, while the document has no base map: the file would name none.
    void OnFileSave() override;
    void OnFileSaveAs() override;
    void OpenData(XCData& descriptor) override;
    // A sub-map file: its base map and its labels; a full map file: offered as the base of a new sub-map,
    // and Cancel at that offer keeps the open document as it was.
    bool ReadData(std::istream& in, const char* path) override;
    // A map outside the maps folder: the game looks for every map there by its name alone, so the editor
    // opens and reads its maps only there.
    std::string RefusedPlace(const char* path) const override;
    void SaveData(XCData& descriptor) override;
    bool WriteData(std::ostream& out) override;
    // The file named on the command line, read as File > Open reads a file.
    bool OldFile();

    // ---- Commands ----
    void OnAbout();
    void OnAutoScroll();
    void OnBlinkHotSpot();
    void OnCornerAddMove();
    void OnHelpContents();
    void OnHexOutlines();
    void OnJumpMap();
    void OnLabelAddDelete();
    void OnLogLevel(int level);
    void OnMapLabels();
    void OnPromptForMap();
    // 1301 up, 1302 down, 1303 left, 1304 right.
    void OnScrollKey(int id);
    void OnToggleMode();
    // The commands 903-906: ZoomLevel 1, 0, 4, 3.
    void OnViewMode(int level);
    // Along the chain 0, 1, 3, 4: the 2D magnified view is never used here.
    void OnZoomIn();
    void OnZoomOut();

    // ---- The map's clicks and what they do ----
    void OnLeftClick();
    void OnRightClick();
    void MoveUpperLeftCorner(int x, int y);
    void MoveLowerRightCorner(int x, int y);
    // Label mode: the dialog first; on OK a label with its values at the click's map position.
    void AddLabelAt(int px, int py);
    // Label mode: the nearest label of the map goes; the dialog keeps its values for the next one.
    void DeleteLabelAt(int px, int py);
    void AddLabel(const MapLabel& label);

    // ---- Services ----
    void LoadOptions();
    void SaveOptions();
    // After a new or opened map: the rectangle, the view restarted on the corner, corner mode.
    void ResetView();
    void ShowHexCoordinates(int x, int y);
    void UpdateTitle() override;

    // ---- State for tests ----
    Control& Engine() { return *engine_; }
    Submap& Sub() { return submap_; }
    MapEdit* View() const { return view_; }
    EditorStatusBar* StatusBar() const { return status_; }
    FlowToolBar* ToolBar() const { return toolBar_; }
    LabelDialog* Labels() const { return labelDialog_.get(); }
    JumpDialog* Jump() const { return jump_.get(); }
    int CurrentMode() const { return mode_; }
    bool Prompt() const { return prompt_; }
    const std::string& StartupFile() const { return startupFile_; }

protected:
    // With a file on the command line it is opened; else, with "prompt" on, the Open dialog comes.
    void OnFirstPaint() override;

private:
    void AddCommands();
    void ClearDocument();
    void OnActivateApp(bool active);
    void OnCreate();
    void OnJumpMapPick();
    // True, after telling the person, when there is no base map to save a sub-map of.
    bool RefuseSaveWithoutBase();
    // The jump map's picture is drawn again (the rectangle moved or the map changed) and shown.
    void JumpStale();
    void SetMode(int mode);

    std::string startupFile_;
    std::unique_ptr<Control> engine_; // the holder of the base map the view draws
    Submap submap_;
    MapEdit* view_ = nullptr;
    EditorStatusBar* status_ = nullptr;
    FlowToolBar* toolBar_ = nullptr;
    std::unique_ptr<LabelDialog> labelDialog_;
    std::unique_ptr<JumpDialog> jump_;
    int mode_ = CornerMode;
    bool prompt_ = true;
};

} // namespace qxsub
