#pragma once
// The first layer of the game window: it owns the engine, the map view, the panel area, the status
// bar, the tool bar, the sound player with its catalogue and the phase dialog; it keeps the settings,
// lays the frame out, and offers the later layers the services through which they show the results
// of commands: hexes, messages, reports and effects.
#include "CharString.h"
#include "HexList.h"
#include "SoundsDat.h"
#include "WindowServices.h"
#include "xmfc/Callback.h"
#include "xmfc/Window.h"

#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Control;
class Counter;
class Draw;
class FlowToolBar;
class HexInfo;
class Item;
class MapStatus;
class PhaseDialog;
class QMenuBar;
class QWidget;
class Reinforce;
class XCCurtain;
class XCDrawnToolBar;
class XCSplashDS;
struct PathHex;

// The settings the map view holds no switch for: the beep on errors, the alternative scrolling and the
// contour pen's colour and width.
struct ViewSettings {
    bool beep = true;
    bool altScroll = false;
    int contourColor = 1;
    int contourWidth = 2;
};

class ApplWindow : public XCWindow {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 188;
    static constexpr int PanelHeight = 125;
    static constexpr int MovementSoundTimer = 9;
    static constexpr int MovementSoundMemory = 4000;

    explicit ApplWindow(WindowServices services);
    ~ApplWindow() override;

    // ---- The window's virtual operations, in slot order ----
    virtual void ClearDisplay();
    virtual void Reset();
    virtual bool Startup();
    virtual void MakeDialogs();
    virtual void DeleteDialogs();
    virtual void GetStatusText(CharString& out);
    virtual bool AdvanceNext(bool local);
    virtual void ToggleIcons();
    virtual bool IsLocalControl();
    virtual bool CheckStartup();
    virtual bool NewPhase();

    // ---- Window life ----
    // Creates the child windows, the settings, bars and menu; -1 when the frame cannot be made.
    int OnCreate();
    // Saves the settings and deletes the layers' dialogs; the most derived layer runs it while it is whole.
    void OnDestroy();
    void OnSize(int type, int width, int height);
    void PruneMenu();
    void RenameMenus();
    void ToggleFullScreen();

    // ---- Display services ----
    // A view mode from the View commands; with Alt held the hex in the middle of the window stays there.
    void ChangeView(int mode, bool atCursor);
    void ClearFireDisplay(int firerX, int firerY, int targetX, int targetY);
    void ClearMessage();
    void ClearOld();
    // The unit or formation the view highlights and the panel marks; none drops the highlight.
    void DisplayUnit(Item* unit);
    void ErrorMessage(const char* text);
    void HexChanged(int x, int y);
    bool IsMoveMode() const;
    // The side's target mark again from the hexes its counters plot.
    void MarkHex(int x, int y, int side);
    void MarkHexFlag(int x, int y, bool secondSide);
    void MoveToHex(int x, int y, bool centre);
    // The path to a hex from the table of reachable hexes; true when there is none.
    bool PathTo(HexPositions& list, int fromX, int fromY, int toX, int toY) const;
    void PopReportSettings();
    void PushReportSettings(QWidget* parent, bool continuous, int milliseconds);
    void RedrawArea(int x, int y);
    void RefreshHex(int x, int y);
    int ResetAssault();
    void RestoreDelay();
    void RestoreMode();
    void SelectAllUnits();
    void SelectHex(int x, int y, bool centre);
    void SelectHexIfNew(int x, int y);
    // Stack positions from 0, as the panel's list counts them.
    void SelectUnits(int x, int y, const int* indexes, int count);
    void SelectUnitsAndScroll(int x, int y, const int* indexes, int count, bool centre);
    void SetCurrentHex(int x, int y);
    int SetDelay(int milliseconds);
    void SetMode(bool move);
    // Told when the shown unit or the panel's selection changes; none to stop.
    void SetSelectionNotifier(std::unique_ptr<Callbackk> notifier);
    void ShowMessage(const char* text);
    // The counter at a stack position (from 1) of a hex; none past the stack's end.
    const Counter* StackCounter(int x, int y, int position) const;
    void SyncHexInfo();
    static void ToOneBasedIds(int* values, int n);
    static void ToZeroBasedIds(int* values, int n);
    void UpdateSelected();

    // ---- Settings ----
    void GetConfig();
    unsigned GetRuleMask() const;
    void SaveConfig();
    void SetRuleMask(unsigned mask);

    // ---- Tool bar ----
    void DeleteToolBar();
    void MakeToolBar();
    void RemakeToolBarCategory(int category);
    void RemakeToolBarType(int type);
    void WrapToolBar(int width);

    // ---- Status bar ----
    // A command given while the map showed an action and kept until it is over: the status line says so.
    void CommandKept(int id);
    QString CommandName(int id);
    // A command refused while the map showed an action: the status line says it was not taken, and how
    // to stop the computer when it plays.
    void CommandNotTaken(int id, bool computerPlays);
    void MakeStatusBar();
    // The name of a command that has neither a menu entry nor a tool tip, for the status line's words.
    void NameCommand(int id, const QString& name);
    // Back to the battle's state after a refusal, as the next command, action or phase begins.
    void RestoreStatus();
    void UpdateStatus();

    // ---- Sounds and effects ----
    void AirSound(const Counter& unit);
    void AnimateFire(const Counter& unit, int x, int y, int targetX, int targetY);
    void AnimateFireAt(int x, int y, int position, int targetX, int targetY);
    void AssaultEffects(int x, int y, bool charge);
    void AssaultSound(int x, int y, bool charge);
    void BombEffects(int x, int y, bool carpet);
    void DigSound(int x, int y, const int* units, int count);
    void FireEffects(const Counter& firer, int firerX, int firerY, int targetX, int targetY);
    void FireEffectsAt(int x, int y, int position, int targetX, int targetY);
    void InterceptSound(bool fighters);
    bool IsCharge(int x, int y) const;
    void MineAttack(int x, int y, int direction);
    void MineSound();
    void MovementSound(int x, int y, const Counter& unit);
    void MovementSoundAt(int x, int y, const int* units, int count);
    void PlayBackground(bool general);
    void PlayBackgroundFile(const char* name);
    int PlaySoundFile(const char* name);
    void ReinforcementSound(const Reinforce& arrival);
    void StopBackground();
    void StopVictorySound();
    void WeaponSound(int weaponClass, bool firing);
    static int WeaponClass(const Counter& unit);

    // ---- Reports and the end of the scenario ----
    bool CommandReport(const char* text, int side);
    void EndScenario();
    // The result as the victory dialog gives it, logged where nobody sees the dialog (the test mode).
    void LogBattleResult();
    void OnCommandReport();
    void OnNuclearTermination();
    void OnVictory();
    void ReportMessage(const char* text, const char* caption, int x, int y);
    // The person who takes the side to move over from the A/I in the middle of its phase finds the
    // report of the phase's start, as at the start of a turn of their own.
    void ShowTakenOverReport();
    void VictoryScreen();

    // Timer 9 ends the memory of the last movement sound.
    void OnTimer(int id) override;

    // ---- Panel selection and the phase dialog ----
    // The first selected unit's organisation, as the highlight kind asks.
    void HighlightOrganization(const Counter& unit);
    void HighlightSelectedOrganization();
    void OnHexInfoSelect();
    void OnPhaseDialogSelect();
    void ShowCommandRange();
    // The range or reach of the selected units for the view's overlay, when it shows one.
    void ShowOverlay();
    void ShowReachableHexes();
    void ShowUnitRange();

    // ---- Keys: Tab holds the panel's alternate view, the arrows scroll the map ----
    void OnKeyDown(int key);
    void OnKeyUp(int key);

    // ---- State for the later layers and for tests ----
    Control& Engine() { return *engine_; }
    const Control& Engine() const { return *engine_; }
    Draw* View() const { return view_; }
    HexInfo* Panel() const { return panel_; }
    QWidget* Client() const { return client_; }
    MapStatus* StatusBar() const { return status_; }
    QWidget* ToolBar() const { return toolBarWidget_; }
    FlowToolBar* StaticToolBar() const { return staticBar_; }
    XCDrawnToolBar* DrawnToolBar() const { return drawnBar_; }
    PhaseDialog* Phases() const { return phaseDialog_.get(); }
    QMenuBar* Menu() const { return menu_; }
    SoundsDat& Sounds() { return *sounds_; }
    const ViewSettings& ViewOptions() const { return viewSettings_; }
    bool OnMapResults() const { return onMapResults_; }
    bool ContinuousMode() const { return continuous_; }
    bool FullScreen() const { return fullScreen_; }
    int PanelPosition() const { return panelPosition_; }
    int LastMovementClass() const { return lastMovementClass_; }
    int ReportDelay() const { return reportDelay_; }
    QWidget* ReportParent() const { return reportParent_; }
    const std::string& SoundsFolder() const { return soundsFolder_; }
    int BackgroundPlayId() const { return backgroundPlayId_; }
    const std::vector<PathHex>& ReachableTable() const { return reachable_; }

    // Set from the command line through the layers above.
    bool computerOpponentStart = false;
    int computerOpponentSide = -1;
    bool openGettingStarted = false;
    bool specialMode = false;
    bool testMode = false;
    int startView = -1; // 0-4 from the command line, -1 none
    // Set by the unit-command layer while it walks a unit; the A/I layer while trip fire runs.
    bool selectionReactions = true;
    bool tripFireInProgress = false;
    int specialWeapon = 0;
    bool unitCommandFlag = false;

signals:
    void backgroundEnded();

protected:
    // The screen's height in pixels; the file selection takes its small dialog below 800.
    int ScreenHeight() const;
    // The modifier keys as the tests set them, else as the keyboard has them.
    bool AltDown() const;
    bool CtrlDown() const;
    bool ShiftDown() const;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab belongs to the panel, not to the focus chain.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void OnFirstPaint() override;

    static ApplWindow* settingsWindow;
    // The continuous mode, with reports closing by themselves and no command report.
    bool continuous_ = false;
    WindowServices services_;

private:
    void AddCommands();
    static bool KeyDown(const std::function<bool()>& given, Qt::KeyboardModifier key);
    int DelayOfSideToMove() const;
    void FireOrPause(const Counter& firer, int firerX, int firerY, int targetX, int targetY);
    void Introduction();
    void LayOut();
    void OnContinuous();
    void OnMode();
    void OnSoundNotify(int which);
    // Shows the text of a command not taken once the action on the map is over.
    void RepeatNotTaken();
    void ShowRefusal(const QString& text);
    // The counters of the panel's selection on the current hex, in list order; at most MaxSelected.
    std::vector<const Counter*> SelectedCounters() const;
    bool ScreenMaximised() const;
    // A side whose units the A/I's fog of war hides; no side hides nothing.
    bool SideHidden(int side) const;
    int ScreenWidth() const;
    int ToolBarHeight() const;
    void WrapDrawn(int width);
    void WrapStatic(int width);

    std::unique_ptr<Control> engine_;
    std::string soundsFolder_;
    std::string backgroundFolder_;
    std::string videosFolder_;
    std::unique_ptr<SoundsDat> sounds_;
    int backgroundPlayId_ = 0;
    int movementPlayId_ = 0;
    int victoryPlayId_ = 0;
    std::unique_ptr<PhaseDialog> phaseDialog_;
    // Each side's last command report given, shown or not, and whether one was given yet.
    CharString phaseReports_[2];
    bool phaseReportKept_[2] = {false, false};
    bool moveMode_ = true;
    bool savedMoveMode_ = true;
    std::vector<PathHex> reachable_;
    QWidget* client_ = nullptr;
    Draw* view_ = nullptr;
    HexInfo* panel_ = nullptr;
    MapStatus* status_ = nullptr;
    QString notTaken_;          // the status line's word on a refused command, until shown after the action
    bool refusalShown_ = false; // the status line shows a refusal rather than the battle's state
    std::map<int, QString> commandNames_;
    QMenuBar* menu_ = nullptr;
    QWidget* toolBarWidget_ = nullptr;
    FlowToolBar* staticBar_ = nullptr;
    XCDrawnToolBar* drawnBar_ = nullptr;
    int staticButtonWidth_ = 0;
    std::unique_ptr<XCCurtain> curtain_;
    std::unique_ptr<XCSplashDS> victoryScreen_;
    bool fullScreen_ = false;
    QPointer<QWidget> reportParent_;
    QPointer<QWidget> savedReportParent_;
    bool savedContinuous_ = false;
    int reportDelay_ = 1024;
    int savedReportDelay_ = 1024;
    bool minimized_ = false;
    int lastMovementClass_ = -1;
    std::unique_ptr<Callbackk> selectionNotifier_;
    ViewSettings viewSettings_;
    bool onMapResults_ = true;
    int panelPosition_ = 0;
    bool loadingConfig_ = false;
};
