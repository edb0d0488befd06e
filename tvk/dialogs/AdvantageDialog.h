#pragma once
// "Advantage Dialog": a slider from side 0's end (100) through 0 to side 1's end (-100).
#include <QDialog>

class QSlider;

class AdvantageDialog : public QDialog {
    Q_OBJECT
public:
    AdvantageDialog(const char* templateName, QWidget* parent, int value);

    bool OnInitDialog();
    void OnHelp();
    // The value the slider stands for.
    void OnDestroy();

    QSlider* Slider() const { return slider_; }

    int value;

public slots:
    void done(int result) override;

private:
    QSlider* slider_ = nullptr;
};
