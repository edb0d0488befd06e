#pragma once
// The editor's one window: the whole parameter record as a scrolling form of labelled edit boxes,
// and the File menu that makes, opens and saves parameter-data files through the frame's file
// operations.
#include "ParamForm.h"
#include "Pdata.h"
#include "xmfc/Window.h"

#include <QFont>
#include <memory>
#include <vector>

class QScrollBar;
class QWidget;

class MainWindow : public XCWindow {
    Q_OBJECT
public:
    static constexpr const char* WindowTitle = "Dellmark Parameter Data Editor";
    // The scroll units: a row of the form and a column of 50 pixels.
    static constexpr int RowHeight = 18;
    static constexpr int ColumnWidth = 50;

    MainWindow();
    ~MainWindow() override;

    // Any edited field marks the document modified before the framework's question.
    bool CanClose() override;
    // Shows every record value in its field; afterwards no field counts as modified.
    void DataToFields();
    // Reads every field back into the record; "Has Dawn Dusk" becomes 0 or 1.
    void FieldsToData();
    // True when every edit box holds a number; otherwise names the first that does not in a box and
    // puts the focus in it, so that nothing typed there is saved as 0 unseen.
    bool FormHoldsNumbers();
    // Scroll ranges and pages from the window's client area and the form's size.
    void LayoutFields();
    void NewData() override;
    void OnAbout();
    // Save and Save As refuse a form that does not hold numbers.
    void OnFileSave() override;
    void OnFileSaveAs() override;
    void OnHelp();
    // Open, with the dialogs' folder "Data".
    void OnOpen();
    void OnSave();
    void OnSaveAs();
    void OpenData(XCData& descriptor) override;
    bool ReadData(std::istream& in, const char* path) override;
    void SaveData(XCData& descriptor) override;
    // Positions are 0 or negative (the form's offset in columns or rows) and are clamped to the range.
    void ScrollHorizontal(int position);
    void ScrollVertical(int position);
    void UpdateTitle() override;
    bool WriteData(std::ostream& out) override;

    Pdata& Record() { return record_; }
    CompoundField& Root() { return *root_; }
    const std::vector<FormLeaf>& Leaves() const { return leaves_; }
    QWidget* Client() const { return viewport_; }
    QWidget* Form() const { return form_; }
    QScrollBar* HorizontalBar() const { return hbar_; }
    QScrollBar* VerticalBar() const { return vbar_; }
    int HorizontalPosition() const { return hpos_; }
    int HorizontalRange() const { return hrange_; }
    int VerticalPage() const { return vpage_; }
    int VerticalPosition() const { return vpos_; }
    int VerticalRange() const { return vrange_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The editor starts by asking for a file, once the window is up.
    void OnFirstPaint() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void AddCommands();
    void OnCreate();
    void OnSize();

    Pdata record_;
    std::vector<FormLeaf> leaves_;
    std::unique_ptr<CompoundField> root_;
    std::unique_ptr<QFont> font_;
    QWidget* viewport_ = nullptr;
    QWidget* form_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    int hpos_ = 0;
    int vpos_ = 0;
    int hrange_ = 0;
    int vrange_ = 0;
    int hpage_ = 0;
    int vpage_ = 0;
    int wheelDelta_ = 0; // the part of a notch not yet scrolled
};
