#pragma once
// The Info menu's lists of hexes (objectives, supply sources): one row per hex of the map that the
// list takes, in map order (column by column, each from the top), rebuilt at every showing. Each row
// keeps its hex in its item data; choosing a row stores the hex and calls the owner, which brings it
// into view while the dialog stays open. A double click is OK.
#include "InfoReader.h"
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>
#include <string>

class Control;
class QListWidget;

class HexListDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 101;
    static constexpr int LabelId = 1000;
    static constexpr int HelpId = 9;
    // The item data role of a row's hex (a QPoint).
    static constexpr int HexRole = Qt::UserRole;

    HexListDialog(const char* templateName, const char* caption, const char* label, QWidget* parent,
                  ::Control& engine);
    ~HexListDialog() override;

    int ChosenX() const { return chosenX_; }
    int ChosenY() const { return chosenY_; }
    QListWidget* List() const { return list_; }
    void SetCallback(std::unique_ptr<Callbackk> callback) { callback_ = std::move(callback); }

    // Empties the list and fills it from the engine.
    void Fill();
    // The selection of the list changed: the row's hex becomes the chosen one and the owner is told.
    void OnSelChange();

protected:
    ::Control& Engine() const { return engine_; }
    // Whether the hex gives a row, and the row's text.
    virtual bool Listed(int x, int y) const = 0;
    virtual std::string RowText(int x, int y) const = 0;

    bool OnInitDialog() override;

private:
    void OnHelp();

    ::Control& engine_;
    QListWidget* list_ = nullptr;
    int chosenX_ = -1;
    int chosenY_ = -1;
    std::unique_ptr<Callbackk> callback_;
};
