// Air missions called on the hot spot of a window that plays the scenario data set's battle (aircraft,
// outside the First World War): the dialog of ready air units, reconnaissance and strikes with what
// they send and show, interceptions, and the refusals and cancellations that leave the battle alone.
#include "AirList.h"
#include "AirMissionDialog.h"
#include "Draw.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "PlatformTypes.h"
#include "Random.h"
#include "ReportDialog.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The number the tests pass to Commands().Execute, so a mission runs through the window's command
// handling and its refusals rather than by a direct call to the engine.
constexpr int AirMission = 318;
constexpr int Fighter = 11;
// Used air counters wait for their availability roll.
constexpr uint32_t Flown = CounterNotReady | CounterMoveMark;

// Every draw is 0: no interception below 100 percent, every reconnaissance roll spots.
class ZeroDraws : public Random {
public:
    double Next() override { return 0.0; }
};

// Each test gets its window from Battle, changes the engine or settings for its case, queues the
// dialog answers and then runs the command. Changes must follow Battle, which sets phase,
// visibility, interception chances and the on-map setting anew. Messages land in the inherited
// sent list, which Battle empties last, so a test sees just what its own mission sent.
class UnitsAirTest : public tvktest::WindowFixture {
protected:
    // The base set-up comes first because it applies title 0. The era saved here is therefore the
    // one in force after that, and TearDown goes back to it.
    void SetUp() override {
        WindowFixture::SetUp();
        savedEra = TitleEra();
        // The Second World War: strikes stay on their hex.
        SetTitleEra(0);
        SetMapKeyString("Morvane");
        // The generator is given the address of a member of this fixture, so TearDown has to take
        // it away again before the fixture is destroyed.
        GlobalRandom().Script(&zero);
    }
    // The base tear-down destroys the windows, so the map key and era are put back after it and
    // the windows close under the values they ran with. The scripted draws are removed first.
    void TearDown() override {
        GlobalRandom().Script(nullptr);
        WindowFixture::TearDown();
        SetMapKeyString("");
        SetTitleEra(savedEra);
    }

    // The data set's battle in side 0's Offensive Fire phase, by day and in clear weather, its one air
    // unit (a fighter) ready, nobody intercepting and the strikes spotted by the map.
    MainWindow& Battle() {
        // FullSender logs every letter, where the default RecordingSender drops those outside its
        // list. A test that expects sent to be empty thus rules out every kind of message.
        MainWindow& window = MakeWindow(std::make_unique<tvktest::FullSender>(sent));
        // Overwriting existing files lets one test call Battle several times, as the tests that
        // loop over cases do, although the home folder is already filled.
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_TEST_DATA) + "/scenario/" + sub, home + "/" + sub,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        const std::string text = test_support::ReadText(home + "/Scenarios/kit.scn");
        int rules = 0;
        {
            // The scenario is read twice. This pass into a throwaway Control only fetches the
            // option flags, which New wants as its rules argument; New then reads the same text
            // from the start through a second stream.
            Control header;
            std::istringstream file(text);
            CountingStreamBuffer counting(file.rdbuf());
            std::istream in(&counting);
            // EXPECT is used because a fatal ASSERT returns without a value, which does not
            // compile in a function that returns a window reference.
            EXPECT_TRUE(header.Scenario::Read(in));
            rules = header.optionFlags;
        }
        std::istringstream in(text);
        const int byHand[2] = {0, 0};
        const bool clear[2] = {false, false};
        CharString opening;
        EXPECT_TRUE(window.Engine().New(in, byHand, clear, opening, rules));
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
        window.Startup();
        Control& engine = window.Engine();
        // Set only after Startup, so these values stand whatever the scenario and the start-up
        // left in the engine.
        engine.side = 0;
        engine.phase = OffensiveFirePhase;
        engine.hour = 12;
        engine.visibility = 5;
        engine.groundFlags = 0;
        engine.optionFlags |= OptionIndirectFireByMap;
        // The settings are one object for the whole process. A case that wants reports in a box
        // must turn this off after Battle, since each call turns it on again.
        GameSettings::Instance().onmap.Set(true);
        // Index 1 is the side opposing the mission. Both chances are 0 here, and the interception
        // test raises one of them to 100 to make it certain.
        engine.pdata.airInterception[1] = 0;
        engine.pdata.samIntercept[1] = 0;
        Air(engine).flags = 0;
        // These two come last, so that loading, showing and starting the window count neither as a
        // change to the battle nor as messages of the mission.
        window.SetModified(false);
        sent.clear();
        return window;
    }

    // Air units are counted from 1, so this is the first in the engine's list. It looks the
    // counter up again at each call.
    static Counter& Air(Control& engine) { return *engine.AirCounter(1); }
    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }

    // Calls the mission on the hex; the dialog's first line is chosen and OK pressed, then the dialogs
    // queued by `after` answer. What the dialog showed is kept.
    void CallMission(MainWindow& window, int x, int y, const std::function<void()>& after = nullptr) {
        // The mission is flown on the hot spot, so the hex has to be selected before the command
        // runs.
        window.SelectHex(x, y, false);
        // The answer is queued ahead of the command because Execute does not return until its
        // dialogs are closed. The cast to a reference throws if some other dialog comes up first,
        // so a wrong dialog cannot pass unnoticed.
        ui.AnswerDialog([this](QDialog& dialog) {
            auto& air = dynamic_cast<AirMissionDialog&>(dialog);
            lines.clear();
            for (int i = 0; i < air.List()->count(); ++i)
                lines.push_back(air.List()->item(i)->text().toStdString());
            // With an empty list no row is chosen, and OK is pressed without a selection.
            if (air.List()->count() > 0)
                air.List()->setCurrentRow(0);
            return IDOK;
        });
        // Answers queued here stand behind the one for the air dialog, so they go to what follows
        // it, such as the target choice or the report box.
        if (after)
            after();
        window.Commands().Execute(AirMission);
    }

    ZeroDraws zero;
    int savedEra = 0;
    std::vector<std::string> lines;
};

TEST_F(UnitsAirTest, TheDialogListsTheReadyAirUnitsOfTheSideToMove) {
    MainWindow& window = Battle();
    Control& engine = window.Engine();
    Air(engine).fatigue = 3;
    // The second entry starts as the same unit and is then marked not ready. The dialog must leave
    // it out, so a count of 1 shows that readiness decides, not the length of the list.
    ListAppend(engine.airUnits, Air(engine));
    engine.AirCounter(2)->flags |= CounterNotReady;
    AirMissionDialog dialog(&window, engine, 6, 4);
    ui.AnswerDialog([](QDialog& shown) {
        auto& air = dynamic_cast<AirMissionDialog&>(shown);
        EXPECT_EQ(air.List()->count(), 1);
        // Rows count from 0 and positions in the engine's air list from 1, so row 0 stands for
        // position 1.
        EXPECT_EQ(air.List()->ItemPosition(0), 1);
        EXPECT_TRUE(air.Control(IDOK)->isEnabled());
        EXPECT_EQ(air.windowTitle().toStdString(), "Air Mission Dialog");
        return IDCANCEL;
    });
    dialog.DoModal();
    // A cancelled dialog gives 0, which no air unit has as its position.
    EXPECT_EQ(dialog.Result(), 0);
    const UnitItem& unit = *Air(engine).unit;
    const std::string expected = std::string(unit.name.c_str()) + " (12 " + unit.second.c_str() + " " +
                                 std::to_string(unit.hardAttack) + "/" + std::to_string(unit.softAttack) +
                                 "/" + std::to_string(unit.defence) + " Fatigue 3";
    // Searching backwards from index 0 finds the text only at the very start, so this is a prefix
    // test. What the entry says after the fatigue and the comma is left open.
    EXPECT_EQ(AirMissionDialog::EntryText(Air(engine)).rfind(expected + ", ", 0), 0u)
        << AirMissionDialog::EntryText(Air(engine));
}

TEST_F(UnitsAirTest, AReconAircraftIsNeverGreyedAStrikerIsWhereItMayNotStrike) {
    MainWindow& window = Battle();
    Control& engine = window.Engine();
    struct Case {
        int type;
        int x;
        int y;
        bool greyed;
    };
    // Hex 2,2 holds the side's own units and 6,4 the enemy's. The fighter is greyed over the first
    // only, the reconnaissance type over neither. A type of 0 means the unit keeps the type it was
    // loaded with.
    const Case cases[] = {{TypeRA, 2, 2, false}, {TypeRA, 6, 4, false}, {0, 2, 2, true}, {0, 6, 4, false}};
    UnitItem& unit = *Air(engine).unit;
    const int fighterType = unit.type;
    for (const Case& c : cases) {
        unit.type = c.type == TypeRA ? TypeRA : fighterType;
        // The list is built without its dialog, and one line is added by hand. The number stored
        // under PositionRole links a line to its air unit, so 1 must lead back to Air(engine). The
        // list owns the line once it is added.
        AirList list(engine, c.x, c.y, nullptr);
        auto* line = new QListWidgetItem("air");
        line->setData(AirList::PositionRole, 1);
        list.addItem(line);
        EXPECT_EQ(list.ItemUnit(0), &Air(engine));
        EXPECT_EQ(list.IsItemGreyed(0), c.greyed) << c.type << " at " << c.x << "," << c.y;
    }
}

TEST_F(UnitsAirTest, AReconMissionSpotsTheEnemyAroundTheHexAndSendsWhatItSaw) {
    MainWindow& window = Battle();
    Control& engine = window.Engine();
    Air(engine).unit->type = TypeRA;
    // Both hexes start unspotted, so the values of 1 checked below can only come from the mission.
    // With every draw at 0 no spotting roll fails.
    engine.spotted[0](6, 3) = 0;
    engine.spotted[0](6, 4) = 0;
    CallMission(window, 6, 3);
    EXPECT_EQ(Air(engine).flags & Flown, Flown);
    EXPECT_EQ(engine.spotted[0](6, 3), 1);
    EXPECT_EQ(engine.spotted[0](6, 4), 1);
    // The whole list is compared: the mission goes out before the hexes it marked, and a
    // reconnaissance sends neither hex states nor a report.
    EXPECT_EQ(sent, (std::vector<std::string>{"air 6 3 1", "marked 6 3", "marked 6 4"}));
    EXPECT_EQ(window.View()->CurrentX(), 6);
    EXPECT_EQ(window.View()->CurrentY(), 3);
    EXPECT_TRUE(window.IsModified());
}

TEST_F(UnitsAirTest, AStrikeResolvesSendsTheAreaAndThePeersReportAndShowsItsOwn) {
    struct Case {
        int spotted;
        bool onMap;
        const char* shown; // null: the report itself
    };
    // Results on the map are short; an unspotted target's result is not shown, only that a strike was
    // flown or that it found nothing known.
    const Case cases[] = {{1, true, nullptr},
                          {0, true, "Air Strike"},
                          {1, false, nullptr},
                          {0, false, "Air strike on empty or unspotted hex"}};
    // The window of an earlier case stays open until TearDown, but each case plays in a fresh one
    // with a freshly loaded battle.
    for (const Case& c : cases) {
        sent.clear();
        MainWindow& window = Battle();
        Control& engine = window.Engine();
        engine.spotted[0](6, 4) = c.spotted;
        GameSettings::Instance().onmap.Set(c.onMap);
        // Reports in a box are shown when the actions are slow enough to be read.
        qx::_delay = 1024;
        std::string boxText;
        std::string boxTitle;
        // The box answer is queued only when reports are off the map. On the map no box opens, and
        // an answer left over would fail the Exhausted check at the end of the case.
        CallMission(window, 6, 4, [&]() {
            if (!c.onMap)
                ui.AnswerDialog([&](QDialog& dialog) {
                    auto& report = dynamic_cast<ReportDialog&>(dialog);
                    boxText = report.Shown().toStdString();
                    boxTitle = report.Title().c_str();
                    return IDOK;
                });
        });
        EXPECT_EQ(Air(engine).flags & Flown, Flown);
        // The mission, the hex and its six neighbours, then the report.
        ASSERT_EQ(sent.size(), 9u);
        EXPECT_EQ(sent[0], "air 6 4 1");
        EXPECT_EQ(sent[1], "state 6 4");
        // The summary puts the hex before the text, so cutting the 11 characters of "report 6 4 "
        // leaves what the peer is told.
        const std::string peers = sent[8].substr(std::string("report 6 4 ").size());
        EXPECT_EQ(sent[8].rfind("report 6 4 ", 0), 0u) << sent[8];
        // Looks for any one of the three characters, not for the sequence: the text sent to the
        // peer must hold none of them.
        EXPECT_EQ(peers.find_first_of("<|>"), std::string::npos) << peers;
        // This holds for the unspotted target too. The peer gets the full result, while the
        // striking side's own box says only that the hex was empty or unspotted.
        if (!c.onMap) {
            EXPECT_EQ(peers.rfind("Target unit: ", 0), 0u) << peers;
        }
        // Takes the text from where the case shows it, the map view's message or the report box.
        // For a spotted target on the map it must equal the peer's text; in the box only its
        // beginning is compared.
        const std::string shown = c.onMap ? window.View()->Message().c_str() : boxText;
        if (c.shown) {
            EXPECT_EQ(shown, c.shown);
        } else if (c.onMap) {
            EXPECT_EQ(shown, peers);
        } else {
            EXPECT_EQ(shown.rfind("Target unit: ", 0), 0u) << shown;
        }
        if (c.onMap) {
            EXPECT_EQ(window.View()->MessageHex(), QPoint(6, 4));
        } else {
            EXPECT_EQ(boxTitle, "Air Mission Report");
        }
        EXPECT_TRUE(window.IsModified());
        EXPECT_TRUE(ui.Exhausted());
    }
}

TEST_F(UnitsAirTest, AnInterceptedStrikeUsesTheAirUnitAndTellsThePeerByWhom) {
    struct Case {
        bool byAir;
        bool testMode;
        const char* expectedHex;
        const char* text;
    };
    // An interception by air units is sent with the hex -1 -1, one by SAM units with 10 8, and
    // neither with the target 6 4. The report that follows still names the target.
    const Case cases[] = {{true, false, "air -1 -1 1", "Air mission intercepted by enemy air units"},
                          {false, false, "air 10 8 1", "Air mission intercepted by enemy SAM units"},
                          {true, true, "air -1 -1 1", "Air mission intercepted by enemy air units"}};
    for (const Case& c : cases) {
        sent.clear();
        MainWindow& window = Battle();
        Control& engine = window.Engine();
        window.testMode = c.testMode;
        (c.byAir ? engine.pdata.airInterception[1] : engine.pdata.samIntercept[1]) = 100;
        // A single-use unit must be spent even when it never reaches its target, which shows as
        // CounterFixed on top of the usual marks of a flown mission.
        Air(engine).unit->flags |= UnitSingleUse;
        const int strength = engine.CounterAt(6, 4, 1)->strength;
        // The list of questions grows over the whole test, so each case compares with its length
        // beforehand: one more box normally, none in test mode.
        const size_t asked = ui.Questions().size();
        CallMission(window, 6, 4);
        EXPECT_EQ(Air(engine).flags & (Flown | CounterFixed), Flown | CounterFixed);
        // Two messages are the full list. With nothing struck, no hex states are sent.
        EXPECT_EQ(sent, (std::vector<std::string>{c.expectedHex, std::string("report 6 4 ") + c.text}));
        EXPECT_EQ(engine.CounterAt(6, 4, 1)->strength, strength);
        if (c.testMode) {
            EXPECT_EQ(ui.Questions().size(), asked);
        } else {
            ASSERT_EQ(ui.Questions().size(), asked + 1);
            EXPECT_EQ(test_support::LastBox(ui).text, c.text);
            EXPECT_EQ(test_support::LastBox(ui).caption, "Air Mission Report");
        }
        EXPECT_TRUE(window.IsModified());
        Air(engine).unit->flags &= ~UnitSingleUse;
    }
}

// Anti-aircraft fire over the target that brings the aircraft down ends the mission: it is flown and
// sent, but nothing is struck and no result is reported.
TEST_F(UnitsAirTest, AnAircraftShotDownByAntiAircraftDoesNotStrike) {
    MainWindow& window = Battle();
    Control& engine = window.Engine();
    // These values, with the huge anti-aircraft strength given to each counter in the target hex,
    // leave the aircraft no chance: it must end with strength 0.
    engine.pdata.fireLowValue = 100;
    engine.pdata.fireHighValue = 100;
    for (ListNode<Counter>* node = engine.stacks(6, 4).head; node; node = node->next) {
        node->value.unit->aaAttack = 100000;
        node->value.unit->aaRange = 3;
    }
    // The strength of each counter in the stack is kept in order, so the comparison at the end
    // notices a loss as well as a counter that has left the hex.
    std::vector<int> before;
    for (const ListNode<Counter>* node = engine.stacks(6, 4).head; node; node = node->next)
        before.push_back(node->value.strength);
    CallMission(window, 6, 4);
    EXPECT_EQ(Air(engine).strength, 0);
    EXPECT_EQ(Air(engine).flags & Flown, Flown);
    // The mission is searched for among the messages because the test does not fix what else is
    // sent or in which order.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "air 6 4 1"), sent.end());
    for (const std::string& message : sent)
        EXPECT_NE(message.rfind("area 6 4", 0), 0u) << message;
    std::vector<int> after;
    for (const ListNode<Counter>* node = engine.stacks(6, 4).head; node; node = node->next)
        after.push_back(node->value.strength);
    EXPECT_EQ(after, before);
}

TEST_F(UnitsAirTest, ACancelledDialogOrTargetChoiceFliesNothingAndSendsNothing) {
    struct Case {
        const char* name;
        bool aiSide; // OK is disabled: the A/I runs the side to move
        bool targetDialog;
    };
    const Case cases[] = {{"cancelled air dialog", false, false},
                          {"OK disabled under the A/I", true, false},
                          {"cancelled target choice", false, true}};
    for (const Case& c : cases) {
        sent.clear();
        MainWindow& window = Battle();
        Control& engine = window.Engine();
        engine.aiOn[0] = c.aiSide ? 1 : 0;
        // Hex 6,3 holds two units and is spotted, so the target dialog has both to list in the
        // case that gets that far.
        engine.spotted[0](6, 3) = 1;
        const int strengths[2] = {engine.CounterAt(6, 3, 1)->strength, engine.CounterAt(6, 3, 2)->strength};
        window.SelectHex(6, 3, false);
        bool okEnabled = true;
        ui.AnswerDialog([&](QDialog& dialog) {
            auto& air = dynamic_cast<AirMissionDialog&>(dialog);
            okEnabled = air.Control(IDOK)->isEnabled();
            air.List()->setCurrentRow(0);
            // Under the A/I the answer is still OK, to show that the disabled button keeps the
            // mission from flying. The target case also presses OK here and cancels in the next
            // dialog.
            return c.targetDialog || c.aiSide ? IDOK : IDCANCEL;
        });
        std::vector<std::string> targets;
        if (c.targetDialog)
            ui.AnswerDialog([&](QDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle().toStdString(), "Target Dialog");
                // The list is found by its object name, the control number as text. A null result
                // is recorded as a failure and then stepped over, as the callback still has to
                // return a button.
                auto* list = dialog.findChild<QListWidget*>("901");
                EXPECT_TRUE(list);
                if (list)
                    for (int i = 0; i < list->count(); ++i)
                        targets.push_back(list->item(i)->text().toStdString());
                return IDCANCEL;
            });
        window.Commands().Execute(AirMission);
        EXPECT_EQ(okEnabled, !c.aiSide) << c.name;
        EXPECT_EQ(targets.size(), c.targetDialog ? 2u : 0u) << c.name;
        // Battle cleared the flags, so 0 means the unit was neither marked as used nor changed in
        // any other way.
        EXPECT_EQ(Air(engine).flags, 0u) << c.name;
        EXPECT_TRUE(sent.empty()) << c.name;
        EXPECT_EQ(engine.CounterAt(6, 3, 1)->strength, strengths[0]) << c.name;
        EXPECT_EQ(engine.CounterAt(6, 3, 2)->strength, strengths[1]) << c.name;
        EXPECT_FALSE(window.IsModified()) << c.name;
        // No answer may be left in the queue, which proves that the target dialog really opened in
        // the third case.
        EXPECT_TRUE(ui.Exhausted()) << c.name;
    }
}

TEST_F(UnitsAirTest, TheTargetChoiceNamesTheUnitTheStrikeHitsAHelicopterInFlightIsNotToBeChosen) {
    struct Case {
        bool flyingFirst; // the stack's first unit is a helicopter in flight
        int firstSelected;
        int chosen;
        bool flown;
    };
    // Normally row 0 is selected at first, and choosing row 1 strikes the second unit. With a
    // helicopter in flight on top the selection starts at row 1, and choosing row 0 all the same
    // flies nothing.
    const Case cases[] = {{false, 0, 1, true}, {true, 1, 0, false}};
    for (const Case& c : cases) {
        sent.clear();
        MainWindow& window = Battle();
        Control& engine = window.Engine();
        engine.spotted[0](6, 3) = 1;
        // Full reports, which name the unit hit.
        GameSettings::Instance().onmap.Set(false);
        Counter& top = *engine.CounterAt(6, 3, 1);
        UnitItem& topUnit = *top.unit;
        const int mobility = topUnit.mobility;
        if (c.flyingFirst) {
            topUnit.mobility = MobilityHEL;
            top.flags |= CounterTravel;
        }
        // Rows count from 0 and stack positions from 1, so row 1 is the counter at position 2. The
        // name is taken before the strike changes the stack.
        const std::string hit = engine.CounterAt(6, 3, c.chosen + 1)->unit->name.c_str();
        // Stays -1 if the target dialog never opens and becomes -2 if it opens without its list,
        // so the two failures can be told apart from a row.
        int firstSelected = -1;
        CallMission(window, 6, 3, [&]() {
            ui.AnswerDialog([&](QDialog& dialog) {
                auto* list = dialog.findChild<QListWidget*>("901");
                firstSelected = list ? list->currentRow() : -2;
                if (list)
                    list->setCurrentRow(c.chosen);
                return IDOK;
            });
        });
        // Put back before the checks, because the case that flies nothing leaves the loop body
        // early.
        topUnit.mobility = mobility;
        EXPECT_EQ(firstSelected, c.firstSelected);
        if (!c.flown) {
            EXPECT_EQ(Air(engine).flags, 0u);
            EXPECT_TRUE(sent.empty());
            // Nothing was sent in this case, so the checks below, which read the ninth message,
            // must not run.
            continue;
        }
        EXPECT_EQ(Air(engine).flags & Flown, Flown);
        ASSERT_EQ(sent.size(), 9u);
        EXPECT_NE(sent[8].find(hit), std::string::npos) << sent[8];
    }
}

TEST_F(UnitsAirTest, RefusalsEndTheCommandWithTheirTextAndLeaveTheAirUnitReady) {
    struct Case {
        const char* text;
        // A plain function pointer is enough because the lambdas capture nothing. They can use Air
        // since it is a static member.
        void (*arrange)(MainWindow& window, Control& engine);
        int x;
        int y;
    };
    const Case cases[] = {
        {"Cannot call air mission while under Remote Control",
         [](MainWindow& window, Control&) {
             // The battle is side 0's turn while the window plays side 1, which puts the side to
             // move under remote control.
             window.SetPlayMode(ModemMenu::HotSeat);
             window.SetLocalSide(1);
         },
         6, 4},
        {"Cannot show air missions under FOW",
         [](MainWindow&, Control& engine) { engine.fogOfWar[0] = true; }, 6, 4},
        {"Can only call air strike in Offensive Fire Phase",
         [](MainWindow&, Control& engine) { engine.phase = MovementPhase; }, 6, 4},
        {"No air units are currently available",
         [](MainWindow&, Control& engine) { Air(engine).flags = CounterNotReady; }, 6, 4},
        {"Cannot call air strike on own units", [](MainWindow&, Control&) {}, 2, 2},
    };
    for (const Case& c : cases) {
        sent.clear();
        MainWindow& window = Battle();
        Control& engine = window.Engine();
        c.arrange(window, engine);
        // Read after the case is arranged, since one case marks the unit as not ready itself. The
        // command must leave the flags as it found them.
        const uint32_t flags = Air(engine).flags;
        // The count of dialogs runs on through the cases, so only the difference is compared: 0
        // where the command refuses at once, 1 for the strike on own units.
        const int dialogs = ui.DialogsRun();
        // Only the strike's own check comes after the dialog.
        const bool afterDialog = c.x == 2;
        if (afterDialog)
            ui.AnswerDialog([](QDialog& dialog) {
                dynamic_cast<AirMissionDialog&>(dialog).List()->setCurrentRow(0);
                return IDOK;
            });
        window.SelectHex(c.x, c.y, false);
        window.Commands().Execute(AirMission);
        EXPECT_EQ(Status(window), c.text);
        EXPECT_EQ(Air(engine).flags, flags) << c.text;
        EXPECT_TRUE(sent.empty()) << c.text;
        EXPECT_FALSE(window.IsModified()) << c.text;
        EXPECT_EQ(ui.DialogsRun() - dialogs, afterDialog ? 1 : 0) << c.text;
    }
}

} // namespace
