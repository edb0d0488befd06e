#pragma once
// The base layer of the editor window: it owns the engine, the map view, the hex-information panel, the
// status bar, the tool bar, the menu and the jump-map dialog; it lays the client area out, holds the
// editing mode (place or move) and the settings, and offers the refresh services every layer calls after
// an edit.
#include "CharString.h"
#include "MapStatus.h"
#include "WindowHooks.h"
#include "xmfc/Window.h"

#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Control;
class Counter;
class Draw;
class FlowToolBar;
class HexInfo;
class Item;
class JumpDialog;
class QMenuBar;
class QWidget;
class Operation;
class Strategy;

namespace edit {
class UnitDialog;

class ApplWindow : public XCWindow {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 188;
    static constexpr int PanelHeight = 125;

    explicit ApplWindow(WindowHooks hooks = {});
    ~ApplWindow() override;

    // The editor's manual of the running title's era.
    static const char* EditorManual();

    // ---- The window's virtual operations ----
    virtual void ClearDisplay();
    virtual void Reset();
    virtual void MakeDialogs();
    virtual void DestroyDialogs();
    virtual void GetStatusText(CharString& out);
    virtual void SetUnitIcons(bool on);
    virtual bool CheckStartup();

    // ---- Window life ----
    // Creates the child windows, the settings, the bars and the menu; -1 when the frame cannot be made.
    int OnCreate();
    // Saves the settings and destroys the layers' dialogs; the most derived layer runs it while it is whole.
    void OnDestroy();
    void OnKeyDown(int key);
    void OnMovePlaceMode();
    void OnSize(int type, int width, int height);

    // ---- Settings ----
    void LoadOptions();
    void SaveOptions();

    // ---- Menu and tool bar ----
    void CreateToolBar();
    void RebuildToolBar();
    void SetSideMenuNames();
    void ToggleFullScreenMap();
    void TrimMenus();
    void WrapToolBar(int width);

    // ---- Services to the other layers ----
    void ErrorMessage(const char* text);
    void HighlightOrganization(Item* organisation);
    bool IsPlaceMode() const;
    // Lays the client area out again at its present size.
    void LayOut();
    void MakeHotSpot(int x, int y);
    void MakeHotSpotIfChanged(int x, int y);
    void OnDialogHelp(QWidget* dialog);
    void PlaceWindowBottomRight(QWidget* window);
    void RedrawHotSpot();
    void RedrawMapHex(int x, int y);
    // The available organisations again, for the current strategy and operation.
    void RebuildUnitDialog();
    void RefreshAfterEdit();
    void SelectAllHexUnits();
    void SelectHex(int x, int y, bool centre);
    void SetStatusText(const char* text);
    void SyncHexInfo();
    void UpdateHex(int x, int y, const int* positions, int count);
    void UpdateStatusText();
    void UpdateTitle() override;

    // ---- The panel's selection ----
    void HighlightSelectedUnit();
    void OnHexListSelect();
    void SetCommandRangeUnit();
    void SetRangeUnit();

    // ---- State for the later layers and for tests ----
    Control& Engine() { return *engine_; }
    const Control& Engine() const { return *engine_; }
    Draw* View() const { return view_; }
    HexInfo* Panel() const { return panel_; }
    QWidget* Client() const { return client_; }
    MapStatus* StatusBar() const { return status_; }
    FlowToolBar* ToolBar() const { return toolBar_; }
    JumpDialog* Jump() const { return jump_.get(); }
    UnitDialog* AvailableUnits() const { return unitDialog_.get(); }
    QMenuBar* Menu() const { return menu_; }
    bool FullScreen() const { return fullScreen_; }
    bool PlaceModeFlag() const { return placeMode_; }
    bool Prompt() const { return prompt_; }
    bool Complete() const { return complete_; }
    bool Confirm() const { return confirm_; }
    bool Wheel() const { return wheel_; }
    bool Last() const { return last_; }
    int Initial() const { return initial_; }
    int ScrollingType() const { return scrollingType_; }
    bool Beep() const { return beep_; }
    bool AltScroll() const { return altScroll_; }
    int ScrollingBuffer() const { return scrollingBuffer_; }
    int ScreenWidth() const;
    Strategy* CurrentStrategy() const { return strategy_; }
    Operation* CurrentOperation() const { return operation_; }

protected:
    bool AltDown() const;
    bool CtrlDown() const;
    bool ShiftDown() const;
    void keyPressEvent(QKeyEvent* event) override;
    // The first paint runs the start-up check, once.
    void OnFirstPaint() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The settings of the window; the commands of the Settings layer change them.
    bool prompt_ = true;
    bool last_ = false;
    bool fullScreen_ = false;
    bool complete_ = false;
    bool confirm_ = true;
    bool wheel_ = true;
    int initial_ = 3;
    int scrollingType_ = 1;
    bool beep_ = true;
    bool altScroll_ = false;
    int scrollingBuffer_ = 48;
    bool placeMode_ = true;
    Strategy* strategy_ = nullptr;
    Operation* operation_ = nullptr;

private:
    void AddCommands();
    void CreateStatusBar();
    void DeleteToolBar();
    // The counters of the panel's selection on the hot spot, in list order; at most the panel's limit.
    std::vector<const Counter*> SelectedCounters() const;
    void SetOverlayUnit(bool headquartersOnly);
    // Writes a setting only when this run changed it, so that what the game wrote meanwhile stays.
    void SaveOption(const char* key, int value);

    WindowHooks hooks_;
    std::unique_ptr<Control> engine_;
    std::unique_ptr<JumpDialog> jump_;
    std::unique_ptr<UnitDialog> unitDialog_;
    QWidget* client_ = nullptr;
    Draw* view_ = nullptr;
    HexInfo* panel_ = nullptr;
    MapStatus* status_ = nullptr;
    FlowToolBar* toolBar_ = nullptr;
    QMenuBar* menu_ = nullptr;
    std::map<std::string, int> loadedOptions_;
    bool destroyed_ = false;
};
} // namespace edit
