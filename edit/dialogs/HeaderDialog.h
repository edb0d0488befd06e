#pragma once
// The scenario header: title, start date and side, turns, visibility, ground conditions, victory levels,
// supply levels, the modern limits and the A/I file. The dialog edits a working copy; the Scenario
// menu puts it into the engine on OK only.
#include "ScenarioHeader.h"
#include "xmfc/SmartDialog.h"

#include <QString>
#include <map>

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace edit {

class HeaderDialog : public CSmartDialog {
    Q_OBJECT
public:
    // The modern form adds the per-side limits, the First World War form the corps attachments.
    enum class Form { Standard, Modern, FirstWorldWar };

    HeaderDialog(Form form, const ScenarioHeader& header, QWidget* parent);

    // The form of the running title's era.
    static Form FormOfTitle();
    static const char* TemplateName(Form form);

    const ScenarioHeader& Header() const { return header_; }
    QComboBox* List(int id) const;
    QLineEdit* Edit(int id) const;

    void OnBrowseAIFile();
    void OnConditionBest();
    void OnConditionCurrent();
    void OnConditionWorst();

protected:
    bool OnInitDialog() override;
    // Reads the controls into the working copy, whether the dialog ended with OK or Cancel.
    void OnDestroy() override;
    // Refuses values the scenario reader would not read back as they are; the dialog stays open.
    void OnOK() override;

private:
    // True when the control no longer shows what it showed when the dialog opened. A value whose control
    // still shows it stays as the scenario holds it: neither cut to what the control can show nor
    // refused by a check the reader does not make.
    bool Edited(int id) const;
    void AddPair(QGridLayout& grid, int row, const char* group, int label0, int edit0, int label1, int edit1);
    QComboBox* AddList(int id);
    QLineEdit* AddEdit(int id);
    void Build();
    void FillEdit(int id, int value);
    void FillPair(int label0, int edit0, int label1, int edit1, const int (&values)[2]);
    void ReadControls();
    // The value of an edit or the row of a list the person changed; else the fallback, as read.
    int ReadEdit(int id, int fallback) const;
    int ReadList(int id, int fallback) const;
    void ReadPair(int edit0, int edit1, const int (&read)[2], int (&values)[2]) const;
    void SetCondition(int id, int condition);
    // The text of an edit, the selected row of a list.
    QString ShownState(int id) const;

    Form form_;
    ScenarioHeader header_;
    const ScenarioHeader read_; // as the dialog was given it
    int firstYear_;
    int lastYear_;
    int highestCondition_;
    std::map<int, QString> shown_;
};

} // namespace edit
