#pragma once
// "Location Dialog": the map's labels that lie on the map as a list of places; choosing one moves the
// hot spot there while the dialog stays open.
#include "Counter.h"
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>
#include <vector>

class Control;
class QListWidget;

class LocationDialog : public CSmartDialog {
    Q_OBJECT
public:
    LocationDialog(const ::Control& engine, QWidget* parent);
    ~LocationDialog() override;

    // The text of a label's row: the text, then its place truncated to whole hexes.
    static QString RowText(const char* text, double x, double y);
    // A label's coordinate as a whole hex; -1 for one no map could hold.
    static int WholeHex(double value);

    // Takes ownership; called after each choice.
    void SetJumpCallback(std::unique_ptr<Callbackk> callback);
    // The place of the row chosen last; (-1, -1) when none is chosen.
    HexPair Chosen() const { return chosen_; }
    QListWidget* Places() const { return list_; }

protected:
    bool OnInitDialog() override;

private:
    void AddLabel(const char* text, double x, double y);
    void OnHelp();
    void OnSelChange(int row);
    // The row the player chose; -1 when none is selected. Focus alone makes no choice.
    int SelectedRow() const;

    const ::Control& engine_;
    QListWidget* list_ = nullptr;
    std::vector<HexPair> positions_;
    HexPair chosen_{-1, -1};
    std::unique_ptr<Callbackk> jump_;
};
