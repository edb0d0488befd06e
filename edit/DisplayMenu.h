#pragma once
// The View menu: what the map shows (units, bases, objectives, supply sources, contours, markers,
// areas, wired bridges, labels), the Shade and Highlight submenus, the five views with zoom in and out
// and the mouse wheel, full screen, and the game's dialogs to find a unit, go to a hex by its
// coordinates, list the map's locations and show the organisation.
#include "UnitsMenu.h"

#include <memory>

class OrgDialog;

namespace edit {
class DisplayMenu : public UnitsMenu {
    Q_OBJECT
public:
    static constexpr int LastViewMode = 4;

    explicit DisplayMenu(WindowHooks hooks = {});
    ~DisplayMenu() override;

    void DestroyDialogs() override;

    // The view in the mode, the window updated first; from the wheel the hex under the cursor stays.
    void ChangeView(int mode, bool fromWheel);
    // Zooms one step per notch while the setting "Wheel Zoom" is on; true when the wheel was taken.
    bool OnMouseWheel(int delta);
    void ZoomIn(bool fromWheel);
    void ZoomOut(bool fromWheel);

    // ---- Commands ----
    void OnFindUnit();
    void OnHexByCoordinate();
    void OnHighlight(int id);
    void OnLocations();
    void OnShade(int id);
    void OnShowOrganization();
    // The organisation dialog's choice becomes the highlighted organisation at once; Cancel clears it.
    void OnOrganizationChosen();
    void OnOrganizationCancelled();

    OrgDialog* Organizations() const { return organisations_.get(); }

protected:
    // The wheel over the map zooms instead of scrolling while the setting is on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddCommands();
    void OnUpdateView(qx::CommandUi& ui);
    void ToggleOrganizationHighlight(int kind);

    std::unique_ptr<OrgDialog> organisations_;
};
} // namespace edit
