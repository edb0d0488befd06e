#pragma once
// "Deception Unit Dialog": the deception units of the side to move, in the stacks and already deployed
// as decoys; the one chosen is deployed at the hot spot when the dialog ends with OK.
#include "xmfc/SmartDialog.h"

#include <memory>
#include <vector>

class Control;
class Counter;
class QListWidget;
class QPushButton;

class DeceptionDialog : public CSmartDialog {
    Q_OBJECT
public:
    DeceptionDialog(QWidget* parent, ::Control& engine, int hotX, int hotY);
    ~DeceptionDialog() override;

    // The chosen counter and its hex; none, (-1, -1) before a choice.
    const Counter* Chosen() const { return counter_; }
    int ChosenX() const { return x_; }
    int ChosenY() const { return y_; }
    // The chosen unit is deployed already.
    bool Redeploy() const { return redeploy_; }
    QListWidget* Available() const { return available_; }
    QListWidget* Deployed() const { return deployed_; }
    QPushButton* DeployButton() const { return deploy_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    struct Entry {
        int x;
        int y;
        const Counter* counter;
    };
    void AddEntry(QListWidget& list, int x, int y, const Counter& counter);
    void Fill();
    void OnSelChange(QListWidget& list, bool redeploy);

    ::Control& engine_;
    int hotX_;
    int hotY_;
    const Counter* counter_ = nullptr;
    int x_ = -1;
    int y_ = -1;
    bool redeploy_ = false;
    QPushButton* deploy_ = nullptr;
    QListWidget* available_ = nullptr;
    QListWidget* deployed_ = nullptr;
    std::vector<std::unique_ptr<Entry>> entries_;
};
