#pragma once
// A dialog whose registered controls follow its edges when it is resized, which cannot be made smaller
// than it was created, and whose size is remembered in the profile section named by its template
// number.
#include <QDialog>
#include <QSize>
#include <string>
#include <vector>

namespace edit {

class CResizingDialog : public QDialog {
public:
    // Layout flags: move right, move down, grow in width (wins over moving right), grow in height.
    enum Flags { MoveRight = 1, MoveDown = 2, GrowWidth = 4, GrowHeight = 8 };

    CResizingDialog(int templateId, QWidget* parent);
    ~CResizingDialog() override;

    // The control whose object name is the identifier; flags 0 registers nothing.
    void AddItem(int id, int flags);
    // The template number in hexadecimal.
    std::string ProfileSection() const;
    // Writes the size when it was changed in this run; then forgets the sizes.
    void OnDestroy();
    // Takes the creation size as the smallest, then the remembered size.
    virtual bool OnInitDialog();

    QSize MinimumTrackSize() const { return minimum_; }
    void SetRememberSize(bool on) { rememberSize_ = on; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Registered {
        int id;
        int flags;
    };
    int templateId_;
    std::vector<Registered> items_;
    bool rememberSize_ = true;
    bool initialised_ = false;
    bool sizeChanged_ = false;
    QSize minimum_;
    QSize last_;
};

} // namespace edit
