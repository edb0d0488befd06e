#pragma once
// The command report of the side to move beside the phase picture: one report line per list entry;
// choosing a line that names a hex " at (x,y)" brings that hex into view.
#include "CharString.h"
#include "GameEvents.h"
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <QImage>
#include <memory>

class Control;
class PaintedPane;
class QLabel;
class QListWidget;

class PhaseDialog : public CSmartDialogNonModal {
    Q_OBJECT
public:
    static constexpr int MaxLine = 1024;
    static constexpr int CellWidth = 93;
    static constexpr int CellHeight = 133;

    explicit PhaseDialog(QWidget* parent);
    ~PhaseDialog() override;

    // The hex a report line names with " at (x,y)"; false without one.
    static bool HexInLine(const QString& line, int& x, int& y);

    // Fills the list from the text, one line per entry, without showing the dialog.
    void Refresh(const ::Control* engine);
    void SetCallback(std::unique_ptr<Callbackk> callback) { callback_ = std::move(callback); }
    void SetText(const char* text) { text_ = text; }
    void SetTitle(const char* title) { title_ = title; }
    // Refresh, then shows the dialog when hidden.
    void ShowReport(const ::Control* engine);

    int ChosenX() const { return chosenX_; }
    int ChosenY() const { return chosenY_; }
    QListWidget* List() const { return list_; }
    // The row the user chooses: a line naming a hex on the map becomes the chosen hex.
    void OnSelectReport(int row);
    const CharString& Text() const { return text_; }
    const CharString& Title() const { return title_; }

private:
    void CentrePicture();
    void DrawPhaseBox(QPainter& dc);
    void DrawPhaseText(QPainter& dc);
    void DrawTurnNumbers(QPainter& dc);
    void HideIfShown();
    void WidenForLines();

    GameEvents::TokenPtr newScenario_;
    GameEvents::TokenPtr endScenario_;
    GameEvents::TokenPtr newReplay_;
    GameEvents::TokenPtr newPhase_;
    const ::Control* engine_ = nullptr;
    QImage picture_;
    CharString title_;
    CharString text_;
    int chosenX_ = -1;
    int chosenY_ = -1;
    std::unique_ptr<Callbackk> callback_;
    PaintedPane* frame_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* hint_ = nullptr;
};
