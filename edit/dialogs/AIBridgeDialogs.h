#pragma once
// The A/I's bridge orders and the hexes where it may deploy deception units: "AI Bridge Command Add
// Dialog" edits one order (side, hex, hexside, command, turn), "AI Bridge Command View Dialog" lists,
// modifies and deletes them, "AI Deception Deploy Hex Dialog" lists and deletes the deploy hexes. A
// selection brings the line's hex into view.
#include "AIBridgeCommand.h"
#include "Counter.h"
#include "ScheduleForms.h"

#include <functional>

class Control;

namespace edit {

class AIBridgeAddDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int SideId = 1032;
    static constexpr int HexId = 1033;
    static constexpr int DirectionId = 1040;
    static constexpr int CommandId = 1034;
    static constexpr int TurnId = 1035;

    AIBridgeAddDialog(const AIBridgeCommand& command, QWidget* parent);
    ~AIBridgeAddDialog() override;
    // What the controls held when the dialog closed; a hex or turn that is not numbers keeps the order's.
    const AIBridgeCommand& Result() const { return result_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    AIBridgeCommand shown_;
    AIBridgeCommand result_;
};

// "Side: Turn  t, Build, Up at (x,y)".
std::string BridgeOrderLine(const AIBridgeCommand& command);
// "(x, y)".
std::string DeployHexLine(const HexPair& hex);

class AIBridgeViewDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 1038;
    static constexpr int ModifyId = 1041;
    static constexpr int DeleteId = 1036;

    AIBridgeViewDialog(::Control& engine, std::function<void(int x, int y)> select, QWidget* parent);
    ~AIBridgeViewDialog() override;

    bool Changed() const { return changed_; }
    QListWidget* List() const { return Rows(ListId); }
    void OnDelete();
    void OnModify();

protected:
    bool OnInitDialog() override;

private:
    void Fill();

    ::Control& engine_;
    std::function<void(int x, int y)> select_;
    bool changed_ = false;
};

class AIDeployHexDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int ListId = 1038;
    static constexpr int DeleteId = 1036;

    AIDeployHexDialog(::Control& engine, std::function<void(int x, int y)> select, QWidget* parent);
    ~AIDeployHexDialog() override;

    bool Changed() const { return changed_; }
    QListWidget* List() const { return Rows(ListId); }
    void OnDelete();

protected:
    bool OnInitDialog() override;

private:
    void Fill();

    ::Control& engine_;
    std::function<void(int x, int y)> select_;
    bool changed_ = false;
};

} // namespace edit
