#pragma once
// The label dialog of the submap editor: the text, size, justification and type of the label that the
// next click in label mode adds. The main window makes it once and keeps it; it shows the kept values when
// it opens and takes the typed ones back when it closes, with OK or Cancel alike, so that the next label
// starts from the last one typed or deleted.
#include "MapLabel.h"
#include "xmfc/SmartDialog.h"

class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace qxsub {

class LabelDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Label Dialog";
    static constexpr int MaxText = 79;
    static constexpr int MaxSize = 3;

    explicit LabelDialog(QWidget* parent);
    ~LabelDialog() override;

    const MapLabel& Kept() const { return kept_; }
    void SetKept(const MapLabel& label) { kept_ = label; }

    QLineEdit* TextEdit() const { return text_; }
    QLineEdit* SizeEdit() const { return size_; }
    QScrollBar* SizeUpDown() const { return upDown_; }
    QRadioButton* AlignmentButton(int alignment) const;
    QRadioButton* ColourButton(int colour) const;

protected:
    bool OnInitDialog() override;
    // The text (its first 79 characters), the size (the number the first 9 characters of its box begin
    // with, 0 without one, held to 0..3), the justification and the type become the kept values.
    void OnDestroy() override;
    // A size that is not a whole number of 0..3 is refused; the dialog stays open.
    void OnOK() override;

private:
    MapLabel kept_;
    QLineEdit* text_ = nullptr;
    QLineEdit* size_ = nullptr;
    QScrollBar* upDown_ = nullptr;
    QRadioButton* alignments_[3] = {};
    QRadioButton* colours_[3] = {};
};

} // namespace qxsub
