#pragma once
// A blank black window shown maximised behind videos and splash screens, so that the desktop is hidden
// while they run.
#include <QDialog>

class XCCurtain : public QDialog {
    Q_OBJECT

public:
    explicit XCCurtain(QWidget* parent = nullptr);
    ~XCCurtain() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool OnInitDialog();

    bool initialised_ = false;
};
