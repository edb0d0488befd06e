#pragma once
// "Selection Dialog": the units of one hex with their icons, any of them chosen to become the panel's
// selection. The dialog opens centred on the mouse cursor, inside the main window.
#include "InfoReader.h"
#include "xmfc/SmartDialog.h"

#include <string>
#include <vector>

class Control;
class Counter;
class UnitList;

class SelectionDialog : public CSmartDialog {
    Q_OBJECT
public:
    // lines: the stack positions, from 0, chosen when the dialog opens.
    SelectionDialog(QWidget* parent, const ::Control& engine, int x, int y, std::vector<int> lines,
                    QPoint cursor, InfoReader reader = InfoReader::Player);
    ~SelectionDialog() override;

    // The lines chosen when the dialog closed, from 0, at most the stack's count.
    const std::vector<int>& Chosen() const { return chosen_; }
    // "[strength noun] unit": the strength masked while the unit's side hides behind the A/I's fog of war.
    static std::string LineText(const ::Control& engine, const Counter& counter, int x, int y);
    // The author's line: "[strength morale] unit"; under the A/I's fog of war of the unit's side
    // "[???] unit", or "Unknown" when the hex is not in an enemy zone of control for that side.
    static std::string AuthorLineText(const ::Control& engine, const Counter& counter, int x, int y);
    // The top-left corner that centres a dialog of the size on the cursor, moved left or up into the
    // window, never left of or above the screen's origin.
    static QPoint PlaceAtCursor(QPoint cursor, QSize size, const QRect& window);
    void SetIconStyle(bool icons);
    UnitList* Units() const { return list_; }

protected:
    void OnDestroy() override;
    bool OnInitDialog() override;

private:
    const ::Control& engine_;
    InfoReader reader_;
    int x_;
    int y_;
    std::vector<int> chosen_;
    QPoint cursor_;
    UnitList* list_ = nullptr;
};
