#pragma once
// "Corps Attachment Dialog": a side's attachments of organisations to other formations; Add attaches
// one (undoing its earlier attachment), Delete undoes the selected one. Each change takes effect in the
// order of battle at once; an attachment the order of battle refuses is not recorded, and a message says
// why. The game opens it in a new day's movement phase, the scenario editor at any time.
#include "xmfc/SmartDialog.h"

class Control;
class QListWidget;

class CorpsAttachDialog : public CSmartDialog {
    Q_OBJECT
public:
    CorpsAttachDialog(QWidget* parent, ::Control& engine, int side);
    ~CorpsAttachDialog() override;

    bool Changed() const { return changed_; }
    void OnAdd();
    void OnDelete();
    QListWidget* List() const { return list_; }

protected:
    bool OnInitDialog() override;

private:
    void Fill();

    ::Control& engine_;
    int side_;
    QListWidget* list_ = nullptr;
    bool changed_ = false;
};
