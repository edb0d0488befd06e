// The players of a network game against a fake session: who joins which side, who commands it, who
// holds which organisations, what goes to the other machines, and the dialog that shows it all.
#include "CompoundItem.h"
#include "FakeSession.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "ModemMenu.h"
#include "MultiDialog.h"
#include "PlayerList.h"
#include "PlayerTree.h"
#include "TvkTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using tvktest::WindowFixture;

namespace {

// The ids of a side's players in list order: "1 2 3".
std::string Ids(ModemMenu& window, int side) {
    // The blank goes in front of each id but the first, so an empty side gives "" and three
    // players give "1 3 2" without a trailing blank. The order matters to the tests, because the
    // front of a list is its side's commander.
    std::string out;
    for (const ListNode<MultiPlayer>* node = window.Players(side).head; node; node = node->next)
        out += (out.empty() ? "" : " ") + std::to_string(node->value.id);
    return out;
}

// Searches side 0 and then side 1. The pointer goes into the list node itself, so copy what is
// needed from it before an action that takes the player off the list. nullptr means that the id is
// on neither side, which is how the tests see that a player was refused.
const MultiPlayer* Entry(ModemMenu& window, uint32_t id) {
    for (int side = 0; side < 2; ++side)
        for (const ListNode<MultiPlayer>* node = window.Players(side).head; node; node = node->next)
            if (node->value.id == id)
                return &node->value;
    return nullptr;
}

// Everything the lists hold, to see that a refused text changed nothing.
std::string Snapshot(ModemMenu& window) {
    // One line per player in list order, after the local side: Bob with id 2 on side 0, no flags
    // and organisations 4 and 6 gives "0 2 Bob 0: 4 6". A changed order, done mark or assignment
    // therefore shows up as well as a player added or lost.
    std::string out = "local " + std::to_string(window.LocalSide()) + "\n";
    for (int side = 0; side < 2; ++side)
        for (const ListNode<MultiPlayer>* node = window.Players(side).head; node; node = node->next) {
            out += std::to_string(side) + " " + std::to_string(node->value.id) + " " +
                   node->value.name.c_str() + " " + std::to_string(node->value.flags) + ":";
            for (const int id : node->value.organisations)
                out += " " + std::to_string(id);
            out += "\n";
        }
    return out;
}

} // namespace

// Networked, Attach and Host build the windows. Learn has to run before a test reads own or
// enemyTop. Host calls it itself, while a test that starts from Networked calls it where it needs
// the two values.
class PlayersTest : public WindowFixture {
protected:
    // A shown window on the demo battle in the mode, with a session of its own id.
    MainWindow& Networked(int mode, uint32_t id, const char* name) {
        MainWindow& window = ShowDemo(MakeWindow());
        Attach(window, mode, id, name);
        return window;
    }
    void Attach(MainWindow& window, int mode, uint32_t id, const char* name) {
        window.SetPlayMode(mode);
        // The fake session takes the part of the host only in NetworkHost mode. The raw pointer is
        // taken before the move, because link is empty afterwards. The window holds the session
        // from then on, and a later Attach for another window points the member at that window's
        // session.
        auto link = std::make_unique<FakeSession>(id, mode == ModemMenu::NetworkHost);
        link->names[id] = name;
        session = link.get();
        window.AttachSession(std::move(link));
    }
    // The host (id 1) on the side of the demo's first formation, with the lists reset.
    MainWindow& Host() {
        // The order counts: Learn fills own, SetLocalSide puts this machine on it, and
        // ResetPlayerLists then builds the lists with the host in front of that side. Texts sent
        // on the way are cleared last, so that a test counts just the ones it causes.
        MainWindow& window = Networked(ModemMenu::NetworkHost, 1, "Host");
        Learn(window);
        window.SetLocalSide(own);
        window.ResetPlayerLists();
        session->sent.clear();
        return window;
    }
    // The demo's French side: top formation 1, its division 4, the division's brigade 6 and battalion 8.
    void Learn(MainWindow& window) {
        const OB& ob = window.Engine().ob;
        own = SideOfNation(ob.FindItem(1)->nation);
        // The loop does not stop at a match, so enemyTop ends as the last listed item whose nation
        // is on the other side, and stays as it was if there is none.
        for (const ListNode<Item*>* node = ob.items.head; node; node = node->next)
            if (SideOfNation(node->value->nation) != own)
                enemyTop = node->value->id;
    }
    // Counts the boxes with exactly this text among the questions the fixture has gathered, and
    // checks the caption of each match on the way. Boxes from earlier steps of the same test are
    // counted too, so a test that wants only new ones compares the number of questions before and
    // after.
    int Boxes(const std::string& text) const {
        int count = 0;
        for (const auto& question : ui.Questions())
            if (question.text == text) {
                EXPECT_EQ(question.caption, "Multi-Player Message") << text;
                ++count;
            }
        return count;
    }
    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }
    // Selects a player's line and an organisation in the dialog as a click would.
    static void Select(MainWindow& window, int side, int row, int organisation, int treeSide) {
        // A negative side or organisation skips that half: Select(window, own, 0, -1, 0) picks the
        // first player's line and leaves the tree alone. The two halves may name different sides,
        // which the refusals of an assignment need.
        MultiDialog& dialog = *window.Multi();
        if (side >= 0) {
            // Qt reports a current row only when it changes. Going through -1 makes the choice
            // count even if the row was current already.
            dialog.Players(side)->setCurrentRow(-1);
            dialog.Players(side)->setCurrentRow(row);
        }
        if (organisation >= 0)
            dialog.Tree(treeSide)->setCurrentItem(
                dialog.Tree(treeSide)->FindItem(window.Engine().ob.FindItem(organisation)));
    }

    FakeSession* session = nullptr;
    int own = 0;
    // Stays -1 until Learn has found an item of the other side.
    int enemyTop = -1;
};

// Opened, the dialog's labels name the sides; its buttons carry their texts.
TEST_F(PlayersTest, TheDialogsLabelsAndButtonsHaveTheirTexts) {
    MainWindow& window = Host();
    MultiDialog& dialog = *window.Multi();
    dialog.Open();
    const struct {
        int id;
        std::string text;
    } labels[] = {{109, std::string(SideName(0)) + " Players"},
                  {110, std::string(SideName(1)) + " Players"},
                  {111, std::string(SideName(0)) + " Assignments"},
                  {112, std::string(SideName(1)) + " Assignments"}},
      buttons[] = {{105, "Assign"}, {106, "Deassign"}, {107, "Promote"}, {108, "Switch"}};
    for (const auto& row : labels) {
        // An assertion and not an expectation, since the next line dereferences the label.
        ASSERT_NE(dialog.Label(row.id), nullptr) << row.id;
        EXPECT_EQ(dialog.Label(row.id)->text().toStdString(), row.text) << row.id;
    }
    for (const auto& row : buttons) {
        ASSERT_NE(dialog.Button(row.id), nullptr) << row.id;
        // Qt marks a button's shortcut letter with "&" in its text. It is taken out, so the test
        // holds wherever the mark stands.
        EXPECT_EQ(dialog.Button(row.id)->text().remove('&').toStdString(), row.text) << row.id;
    }
}

TEST_F(PlayersTest, TheHostPlacesAJoiningPlayerOnTheSideItAskedForSeenFromTheHostsSide) {
    MainWindow& window = Host();
    EXPECT_EQ(Ids(window, own), "1");
    EXPECT_TRUE(window.IsSideCommander(own));
    struct Case {
        int hostSide;
        int asked; // the side in 'e', the caller's own
        int placed;
    };
    // The asked side is relative to the host: 0 is the host's own side and 1 the other. A host on
    // side 1 asked for 1 therefore places the player on side 0. The 'd' that goes out carries the
    // side's real number.
    const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("host side " + std::to_string(c.hostSide) + " asked " + std::to_string(c.asked));
        window.SetLocalSide(c.hostSide);
        window.ResetPlayerLists();
        session->sent.clear();
        window.Dispatch("e7 " + std::to_string(c.asked) + " Bob");
        const MultiPlayer* bob = Entry(window, 7);
        ASSERT_NE(bob, nullptr);
        // The host is already in front of its own side, so a player placed there comes second; on
        // the other side the newcomer stands alone.
        EXPECT_EQ(Ids(window, c.placed), c.placed == c.hostSide ? "1 7" : "7");
        EXPECT_EQ(std::string(bob->name.c_str()), "Bob");
        // The first of a side commands all of it; a second gets nothing until given it.
        EXPECT_EQ(bob->organisations.empty(), c.placed == c.hostSide);
        ASSERT_EQ(session->Letters(), "d");
        // An address of 0 sends to everybody; another number is the id of a single member.
        EXPECT_EQ(session->sent[0].to, 0u);
        EXPECT_EQ(session->sent[0].text, "d" + std::to_string(c.placed) + " 7 Bob");
    }
    // An 'e' at a caller is ignored.
    window.SetPlayMode(ModemMenu::NetworkCaller);
    window.Dispatch("e9 0 Eve");
    EXPECT_EQ(Entry(window, 9), nullptr);
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, AJoiningMemberGetsTheBattleThenEveryPlayerAndTheirOrganisations) {
    MainWindow& window = Host();
    window.Dispatch("e2 0 Bob");
    window.Dispatch("e3 1 Carol");
    session->sent.clear();
    window.PlayerJoined("Dan", 4);
    EXPECT_EQ(Status(window), "Player 'Dan' has joined the game");
    // The battle comes first and then a pair of 'd' and 't' for the host, Bob and Carol. Dan has
    // no pair: PlayerJoined does not list him, and his own 'e', which would place him, is not part
    // of this test.
    EXPECT_EQ(session->Letters(), "sdtdtdt");
    for (const FakeSession::Sent& item : session->sent)
        EXPECT_EQ(item.to, 4u);
    // Side 0 first, in list order; each player's organisations after the player.
    const std::vector<std::string> side0 =
        own == 0 ? std::vector<std::string>{"1 Host", "2 Bob"} : std::vector<std::string>{"3 Carol"};
    EXPECT_EQ(session->sent[1].text, "d0 " + side0[0]);
    // rfind with position 0 tests the beginning of the text. The first two characters of "1 Host"
    // are "1 ", so the text has to start with "t0 1 ", whatever organisations follow.
    EXPECT_EQ(session->sent[2].text.rfind("t0 " + side0[0].substr(0, 2), 0), 0u) << session->sent[2].text;
    window.SetPlayMode(ModemMenu::NoMode);
}

// A host that still waits for the caller's key sends the battle to everybody once it comes.
TEST_F(PlayersTest, AHostWaitingForTheKeySendsTheNewcomerOnlyThePlayers) {
    // The mode is given to the services before the window exists, unlike in the other tests, which
    // switch to it afterwards with SetPlayMode. The window therefore starts as a host and is still
    // waiting for its caller when the demo has been loaded.
    WindowServices services;
    services.sender = std::make_unique<tvktest::TextSender>(sent);
    services.start.startMode = ModemMenu::NetworkHost;
    Keep(std::make_unique<MainWindow>(std::move(services)));
    MainWindow& window = *windows.back();
    LoadDemo(window);
    // Without this state the newcomer would get the battle too and the letters below would begin
    // with 's', as in the test before.
    ASSERT_TRUE(window.WaitingForCaller());
    Attach(window, ModemMenu::NetworkHost, 1, "Host");
    window.ResetPlayerLists();
    session->sent.clear();
    window.PlayerJoined("Bob", 2);
    EXPECT_EQ(session->Letters(), "dt");
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, TheFirstCallerOfASideCommandsItAndSendsTheKeyEvenWhenCancelled) {
    MainWindow& window = Networked(ModemMenu::NetworkCaller, 2, "Carol");
    Learn(window);
    // The answer has to be queued before the texts arrive, because the key dialog runs inside the
    // Dispatch that puts the caller at the front of its side.
    ui.AnswerDialog(IDCANCEL);
    window.Dispatch("d0 1 Host");
    window.Dispatch("d1 2 Carol");
    EXPECT_EQ(window.LocalSide(), 1);
    EXPECT_EQ(Boxes("You are the Commander for your side"), 1);
    EXPECT_TRUE(window.Multi()->Commander());
    EXPECT_EQ(ui.DialogsRun(), 1);
    // Cancelling still sends the letter, with nothing behind it: an empty key.
    ASSERT_EQ(session->Letters(), "k");
    EXPECT_EQ(session->sent[0].text, "k");
    // A second caller of the side is told nothing and asks nothing.
    window.Dispatch("d1 3 Dan");
    // Dan comes second on side 1 and changes neither the count of boxes nor the letters. Scrolling
    // stays on as well, since he is on this machine's own side and side 0 still has one player.
    EXPECT_EQ(Ids(window, 1), "2 3");
    EXPECT_EQ(Boxes("You are the Commander for your side"), 1);
    EXPECT_EQ(session->Letters(), "k");
    EXPECT_TRUE(window.ScrollToEnemy());
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, AddingAPlayerAgainMovesItAndTheSecondOfTheOtherSideStopsTheScrolling) {
    MainWindow& window = Host();
    const int enemy = OtherSide(own);
    window.Dispatch("e2 0 Bob");
    window.Dispatch("e3 0 Carol");
    EXPECT_EQ(Ids(window, own), "1 2 3");
    // An id already listed is taken out and appended again, so Bob goes from the second place to
    // the last and "1 2 3" becomes "1 3 2".
    window.AddPlayer("Bob", own, 2);
    EXPECT_EQ(Ids(window, own), "1 3 2");
    window.Dispatch("e4 1 Dan");
    EXPECT_TRUE(window.ScrollToEnemy());
    // The same call with the other side moves Carol across. She comes behind Dan as that side's
    // second player, and this second player, not the first, turns the scrolling off.
    window.AddPlayer("Carol", enemy, 3);
    EXPECT_EQ(Ids(window, own), "1 2");
    EXPECT_EQ(Ids(window, enemy), "4 3");
    EXPECT_FALSE(window.ScrollToEnemy());
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, ASideTakesSixteenPlayersAndRefusesTheSeventeenth) {
    MainWindow& window = Host();
    // Ids 2 to 16 are fifteen players, which with the host makes the sixteen a side can hold.
    for (uint32_t id = 2; id <= 16; ++id)
        window.Dispatch("e" + std::to_string(id) + " 0 P" + std::to_string(id));
    EXPECT_EQ(ListCount(window.Players(own)), ModemMenu::MaxPlayersPerSide);
    session->sent.clear();
    window.Dispatch("e17 0 Late");
    EXPECT_EQ(ListCount(window.Players(own)), ModemMenu::MaxPlayersPerSide);
    EXPECT_EQ(Entry(window, 17), nullptr);
    EXPECT_EQ(Status(window),
              "Player 'Late' cannot join: " + std::string(SideName(own)) + " already has 16 players");
    // No 'd' goes out, so the other machines never list the player who was refused.
    EXPECT_EQ(session->Letters(), "");
    // One already there may be added again.
    window.AddPlayer("P5", own, 5);
    // An id that is on the side already does not need a free place, so the limit does not stop P5
    // from being added again and the count stays at sixteen.
    EXPECT_EQ(ListCount(window.Players(own)), ModemMenu::MaxPlayersPerSide);
    window.SetPlayMode(ModemMenu::NoMode);
}

// A leaver's organisations go to the side's commander; the host tells everybody the commander's list.
TEST_F(PlayersTest, ALeaverHandsTheOrganisationsToTheCommander) {
    struct Case {
        const char* name;
        uint32_t leaver;
        std::string remaining;
        uint32_t commander;
    };
    // When Bob leaves, the host stays in front and inherits. When the host leaves, the next in the
    // list moves up, so Bob commands and receives what the host held.
    const Case cases[] = {{"a player", 2, "1 3", 1}, {"the commander", 1, "2 3", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& window = Host();
        window.Dispatch("e2 0 Bob");
        window.Dispatch("e3 0 Carol");
        // Bob gets the division so that he has something to hand over. This comes before the
        // clearing, so that its own message is not counted with that of the leave.
        window.SetAssignments(2, own, {4});
        session->sent.clear();
        // A copy, since the leaver's entry is gone from the lists when the organisations are
        // looked up at the new commander.
        const std::vector<int> held = Entry(window, c.leaver)->organisations;
        window.PlayerLeft(Entry(window, c.leaver)->name.c_str(), c.leaver);
        EXPECT_EQ(Ids(window, own), c.remaining);
        const MultiPlayer* commander = Entry(window, c.commander);
        for (const int id : held)
            EXPECT_TRUE(commander->Holds(id)) << id;
        ASSERT_EQ(session->Letters(), "t");
        // Side and id have one digit each here, so five characters reach just past the id, as in
        // "t0 1 ". The organisations behind it are checked above through Holds.
        EXPECT_EQ(session->sent[0].text.substr(0, 5),
                  "t" + std::to_string(own) + " " + std::to_string(c.commander) + " ");
        // The next case starts from a new host window. The session pointer means nothing until
        // Host sets it again.
        windows.clear();
    }
}

TEST_F(PlayersTest, ACallerLeftInChargeIsToldSoAfterTheLeaveAndTwoLeavesGiveTwoBoxes) {
    MainWindow& window = Networked(ModemMenu::NetworkCaller, 3, "Carol");
    // The caller joined on the host's side, so it is not asked for the key when first on no list.
    window.Dispatch("u0 3 Carol");
    window.Dispatch("d0 1 Host");
    window.Dispatch("d0 2 Bob");
    window.Dispatch("d0 3 Carol");
    EXPECT_FALSE(window.IsSideCommander(0));
    // Bob moves to the front when the host leaves, so Carol is still no commander. It takes the
    // second leave to bring her there, and the box for it has to come after the two about leaving.
    window.PlayerLeft("Host", 1);
    EXPECT_FALSE(window.IsSideCommander(0));
    window.PlayerLeft("Bob", 2);
    EXPECT_TRUE(window.IsSideCommander(0));
    EXPECT_TRUE(window.Multi()->Commander());
    std::vector<std::string> texts;
    for (const auto& question : ui.Questions())
        texts.push_back(question.text);
    const std::vector<std::string> expected = {"Player 'Host' has left the game",
                                               "Player 'Bob' has left the game",
                                               "You are the Commander for your side"};
    // The check keeps end() - 3 below within the vector. Only the last three texts are compared,
    // since joining may have shown boxes of its own.
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()), expected);
    // A caller sends no 't': the host does.
    EXPECT_EQ(session->Letters(), "");
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, PromotionMovesThePlayerToTheFrontAndOnlyCallersHearOfIt) {
    MainWindow& window = Host();
    window.Dispatch("e2 0 Bob");
    window.Dispatch("e3 0 Carol");
    window.OnMultiPlayerDialog();
    // The commander itself selected: nothing.
    Select(window, own, 0, -1, 0);
    // Cleared after the selection, so that what is counted comes from PromotePlayer alone.
    session->sent.clear();
    window.PromotePlayer();
    EXPECT_EQ(Ids(window, own), "1 2 3");
    EXPECT_EQ(session->Letters(), "");
    // Row 2 is Carol, id 3. She goes to the front and the others keep their order behind her: "1 2
    // 3" becomes "3 1 2". The text names the player first and then the side.
    Select(window, own, 2, -1, 0);
    window.PromotePlayer();
    EXPECT_EQ(Ids(window, own), "3 1 2");
    ASSERT_EQ(session->Letters(), "y");
    EXPECT_EQ(session->sent[0].text, "y3 " + std::to_string(own));
    EXPECT_FALSE(window.IsSideCommander(own));
    // The host has lost the command here, yet it gets no box: it made the change itself.
    EXPECT_EQ(Boxes("You have been demoted from Commander of your side"), 0);
    window.Multi()->close();

    // The callers: the former commander and the promoted one are told.
    struct Case {
        uint32_t self;
        const char* box;
        bool commander;
    };
    // Each caller starts from "1 2 3" and reads "y3 0". Player 1 falls from the front and is told
    // so, player 3 reaches it, and player 2 goes from the second place to the third, which changes
    // nothing about its role and shows no box.
    const Case cases[] = {{1, "You have been demoted from Commander of your side", false},
                          {3, "You have been promoted to Commander of your side", true},
                          {2, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.self);
        MainWindow& caller = Networked(ModemMenu::NetworkCaller, c.self, "Me");
        caller.Dispatch("u0 " + std::to_string(c.self) + " Me"); // on the host's side: no key asked
        for (const char* text : {"d0 1 Host", "d0 2 Bob", "d0 3 Carol"})
            caller.Dispatch(text);
        // The questions of the earlier callers and of this one's joining are still in the list, so
        // only the growth from here on belongs to the promotion.
        const size_t before = ui.Questions().size();
        caller.Dispatch("y3 0");
        EXPECT_EQ(Ids(caller, 0), "3 1 2");
        EXPECT_EQ(caller.Multi()->Commander(), c.commander);
        if (c.box) {
            ASSERT_EQ(ui.Questions().size(), before + 1);
            EXPECT_EQ(test_support::LastBox(ui).text, c.box);
        } else {
            EXPECT_EQ(ui.Questions().size(), before);
        }
        caller.SetPlayMode(ModemMenu::NoMode);
    }
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, SwitchingMovesAnotherPlayerToTheOtherSideButNeverOneself) {
    MainWindow& window = Host();
    const int enemy = OtherSide(own);
    window.Dispatch("e2 0 Bob");
    window.OnMultiPlayerDialog();
    Select(window, own, 0, -1, 0);
    session->sent.clear();
    // The selected line is the host's own, so nothing moves and nothing is sent.
    window.SwitchPlayer();
    EXPECT_EQ(Ids(window, own), "1 2");
    EXPECT_EQ(session->Letters(), "");
    Select(window, own, 1, -1, 0);
    window.SwitchPlayer();
    EXPECT_EQ(Ids(window, own), "1");
    EXPECT_EQ(Ids(window, enemy), "2");
    // The move is announced twice: 'd' puts the player on the new side, and 'u' after it carries
    // the new side, the id and the name, from which a caller knows that it or another player has
    // changed sides.
    ASSERT_EQ(session->Letters(), "du");
    EXPECT_EQ(session->sent[1].text, "u" + std::to_string(enemy) + " 2 Bob");
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, ASwitchedCallerTakesTheNewSideWithItsFogAndOthersHearTheName) {
    MainWindow& window = Networked(ModemMenu::NetworkCaller, 2, "Bob");
    ASSERT_FALSE(window.WithHostSide());
    // The two flags are set differently on purpose. After the switch they have changed places,
    // which equal flags could not show.
    window.Engine().SetFogOfWar(0, true);
    window.Engine().SetFogOfWar(1, false);
    window.Dispatch("u0 2 Bob");
    EXPECT_TRUE(window.WithHostSide());
    EXPECT_EQ(window.LocalSide(), 0);
    EXPECT_FALSE(window.Engine().IsAIFogOfWar(0));
    EXPECT_TRUE(window.Engine().IsAIFogOfWar(1));
    EXPECT_EQ(Boxes("You have been switched to the other side"), 1);
    // Id 5 is not this caller, so it sees a box with the name while its own side stays as it is.
    window.Dispatch("u1 5 Eve");
    EXPECT_EQ(Boxes("Player 'Eve' has changed sides"), 1);
    EXPECT_TRUE(window.WithHostSide());
    EXPECT_EQ(window.LocalSide(), 0);
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, AssignRefusesWhatItCannotGiveAndGivesTheRestToTheSelectedPlayer) {
    MainWindow& window = Host();
    const int enemy = OtherSide(own);
    window.Dispatch("e2 0 Bob");
    window.Dispatch("e5 1 Eve");
    window.OnMultiPlayerDialog();
    ASSERT_TRUE(window.Multi()->IsOpen());
    session->sent.clear();
    // Nothing is selected at first, and then a player without an organisation: both lack a part of
    // the pair and give the same answer.
    window.AssignOrganization();
    EXPECT_EQ(Status(window), "No selections have been made for assignment");
    Select(window, own, 1, -1, 0);
    window.AssignOrganization();
    EXPECT_EQ(Status(window), "No selections have been made for assignment");
    // Player and organisation are both the enemy's, so they match each other, but the host does
    // not command that side. The next try pairs an own player with an enemy organisation, which
    // has its own message.
    Select(window, enemy, 0, enemyTop, enemy);
    window.AssignOrganization();
    EXPECT_EQ(Status(window), "Cannot make assignments for other side");
    Select(window, own, 1, enemyTop, enemy);
    window.AssignOrganization();
    EXPECT_EQ(Status(window), "Cannot make assignments across sides");
    EXPECT_EQ(session->Letters(), "");

    // The division to Bob: the battalion below it is Bob's, the rest of the formation the host's.
    Select(window, own, 1, 4, own);
    window.AssignOrganization();
    ASSERT_EQ(session->Letters(), "t");
    // The text holds the side, the player and the number of organisations, then one id on each
    // line: here Bob has one, number 4.
    EXPECT_EQ(session->sent[0].text, "t" + std::to_string(own) + " 2 1\n4");
    const Control& engine = window.Engine();
    // The host holds formation 1 and with it everything below, but division 4 lies deeper on the
    // way to battalion 8, so the battalion is Bob's. Item 2 is not under the division and stays
    // the host's.
    EXPECT_EQ(window.PlayerOfUnit(engine.ob.FindItem(8)), 2);
    EXPECT_EQ(window.PlayerOfUnit(engine.ob.FindItem(2)), 1);
    EXPECT_TRUE(window.CanCommandUnit(engine.ob.FindItem(2)));
    EXPECT_FALSE(window.CanCommandUnit(engine.ob.FindItem(8)));
    // Its tree entry shows Bob's position.
    QTreeWidgetItem* entry = window.Multi()->Tree(own)->FindItem(engine.ob.FindItem(4));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->data(0, OrgTree::ImageRole).toInt(), 2);

    // Given to the host again, it leaves Bob first: Bob's list and then the host's go out.
    session->sent.clear();
    Select(window, own, 0, 4, own);
    window.AssignOrganization();
    // Two lists have changed, Bob's and the host's, so two texts are needed; the first assignment
    // took nothing from another player's own list and needed one.
    EXPECT_EQ(session->Letters(), "tt");
    EXPECT_TRUE(Entry(window, 2)->organisations.empty());
    EXPECT_EQ(entry->data(0, OrgTree::ImageRole).toInt(), 1);
    // Deassigned, nobody holds it but the formation above it.
    session->sent.clear();
    // The selection made above still stands, so this takes division 4 from the host. The host
    // keeps formation 1, and the division's own entry shows picture 0 because no list names it any
    // more.
    window.DeassignOrganization();
    EXPECT_EQ(session->Letters(), "t");
    EXPECT_FALSE(Entry(window, 1)->Holds(4));
    EXPECT_EQ(entry->data(0, OrgTree::ImageRole).toInt(), 0);
    window.SetPlayMode(ModemMenu::NoMode);
}

// The deepest assignment wins; of two players holding the same organisation, the later one.
TEST_F(PlayersTest, PlayerOfUnitFollowsTheDeepestAssignment) {
    MainWindow& window = Host();
    window.Dispatch("e2 0 A");
    window.Dispatch("e3 0 B");
    const Item* battalion = window.Engine().ob.FindItem(8);
    struct Case {
        std::vector<int> a;
        std::vector<int> b;
        int64_t player;
    };
    const Case cases[] = {
        {{4}, {1}, 2}, // a division to A and its formation to B: A
        {{1}, {4}, 3}, // and the other way round: B
        {{4}, {4}, 3}, // the same division: the later player
        {{6}, {4}, 2}, // the brigade below B's division: A
        {{}, {}, 1},   // nobody: the commander's whole side
    };
    for (const Case& c : cases) {
        // Both lists are given whole in each case, so nothing of the case before remains.
        // SetAssignments also does not take an organisation away from another player, which is how
        // both can hold division 4.
        window.SetAssignments(2, own, c.a);
        window.SetAssignments(3, own, c.b);
        EXPECT_EQ(window.PlayerOfUnit(battalion), c.player);
    }
    // The battle read again holds new items: the players' ids still name them.
    window.SetAssignments(2, own, {4});
    // The battle is written to text and read back into the same engine, which replaces its items.
    // The assignments are kept as ids, so they are matched against the new items.
    std::ostringstream written;
    window.Engine().Write(written);
    std::istringstream again(written.str());
    ASSERT_TRUE(window.Engine().Read(again));
    EXPECT_EQ(window.PlayerOfUnit(window.Engine().ob.FindItem(8)), 2);
    // Player 3 has been left without organisations by the last case, so clearing the other two
    // means that no list covers the battalion and the answer is -1.
    window.SetAssignments(1, own, {});
    window.SetAssignments(2, own, {});
    EXPECT_EQ(window.PlayerOfUnit(window.Engine().ob.FindItem(8)), -1);
    // An empty hex, or one off the map, has nothing to command.
    const Control& engine = window.Engine();
    // Both loops stop as soon as empty.x is no longer negative, which leaves the first hex without
    // a stack, row by row.
    HexPair empty{-1, -1};
    for (int y = 0; y < engine.height && empty.x < 0; ++y)
        for (int x = 0; x < engine.width && empty.x < 0; ++x)
            if (!engine.stacks(x, y).head)
                empty = {x, y};
    ASSERT_GE(empty.x, 0);
    EXPECT_FALSE(window.CanCommandHex(empty.x, empty.y));
    // Both numbers are out of range: a column below 0 and the row just past the last one. The call
    // further down does the same with engine.width, one past the last column.
    EXPECT_FALSE(window.CanCommandHex(-5, engine.height));
    const int first = 1;
    EXPECT_FALSE(window.CanCommandUnits(&first, 1, engine.width, 0));
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, AssignmentsAreRefreshedForTheirOwnerAndResetByStartup) {
    MainWindow& window = Networked(ModemMenu::NetworkCaller, 2, "Bob");
    Learn(window);
    // Being put on the side by 'u' first spares the caller the key dialog when the lists arrive.
    // The host is then listed before Bob and so commands.
    window.Dispatch("u" + std::to_string(own) + " 2 Bob");
    window.Dispatch("d" + std::to_string(own) + " 1 Host");
    window.Dispatch("d" + std::to_string(own) + " 2 Bob");
    const size_t before = ui.Questions().size();
    // Ids that name nothing, or something of the other side, or come twice, add nothing.
    window.Dispatch("t" + std::to_string(own) + " 2 5\n4\n99999\n" + std::to_string(enemyTop) + "\n4\n6");
    // The text announces five ids: 4, 99999, the enemy's, 4 again and 6. What is left is 4 and 6
    // in the order they came, and the owner gets a single box for the whole change.
    EXPECT_EQ(Entry(window, 2)->organisations, (std::vector<int>{4, 6}));
    ASSERT_EQ(ui.Questions().size(), before + 1);
    EXPECT_EQ(test_support::LastBox(ui).text, "Your org assignments have been changed");
    EXPECT_TRUE(window.Multi()->IsOpen());
    // Startup gives the lists their first state back: the side's first player holds the top
    // formation again and the others hold nothing.
    window.Startup();
    EXPECT_TRUE(Entry(window, 2)->organisations.empty());
    EXPECT_TRUE(Entry(window, 1)->Holds(1));
    window.Multi()->close();
    window.SetPlayMode(ModemMenu::NoMode);
}

// A refused text leaves the lists, the side and the other machines as they were.
TEST_F(PlayersTest, ReadersRefuseBadTextsWithoutChange) {
    MainWindow& window = Host();
    window.Dispatch("e2 0 Bob");
    session->sent.clear();
    const std::string s = std::to_string(own);
    // One character more than the longest name taken, which has 79.
    const std::string tooLong(80, 'n');
    // The texts fail in different ways: a side beyond 1, a player id of 0, below 0 or at 2 to the
    // power of 32 (one more than 32 bits hold), a missing name, a count of organisations that does
    // not match the ids behind it, or a player who is on no list.
    const std::string bad[] = {
        "d2 5 Eve",
        "d0 0 Eve",
        "d0 -1 Eve",
        "d0 4294967296 Eve",
        "d0 5",
        "d0 5 " + tooLong,
        "dx",
        "e5 2 Eve",
        "e0 0 Eve",
        "e5 0 " + tooLong,
        "e5",
        "t" + s + " 2 999999\n4",
        "t" + s + " 2 2\n4",
        "t" + s + " 2 -1",
        "t2 2 1\n4",
        "t" + s + " 0 0",
        "y9 " + s,
        "y0 " + s,
        "y2 5",
        "y",
        "u2 2 Bob",
        "u0 2",
        "u1 0 Bob",
        "j0",
        "j-3",
        "jabc",
    };
    // Taken once, before the loop, so a small change made by one text would also show in the texts
    // after it.
    const std::string before = Snapshot(window);
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        window.Dispatch(text);
        EXPECT_EQ(Snapshot(window), before);
    }
    EXPECT_EQ(session->Letters(), "");
    EXPECT_TRUE(ui.Questions().empty());
    // A name of 79 characters is a name.
    window.Dispatch("e6 0 " + std::string(79, 'n'));
    ASSERT_NE(Entry(window, 6), nullptr);
    EXPECT_EQ(std::string(Entry(window, 6)->name.c_str()).size(), 79u);
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, APlayerWhoIsNotCommanderEndsThePhaseBySayingDone) {
    MainWindow& window = Networked(ModemMenu::NetworkCaller, 2, "Bob");
    const int side = window.Engine().side;
    window.SetLocalSide(side);
    // Added in this order, the host is the side's commander and Bob, who is this machine, is not.
    // That makes the command below send a mark instead of ending the phase.
    window.AddPlayer("Host", side, 1);
    window.AddPlayer("Bob", side, 2);
    session->sent.clear();
    const int phase = window.Engine().phase;
    // The command ends the phase for a commander. Here the phase stays, "j2" tells the others that
    // player 2 is done, and the sender marks its own entry too.
    window.Commands().Execute(201);
    EXPECT_EQ(window.Engine().phase, phase);
    ASSERT_EQ(session->Letters(), "j");
    EXPECT_EQ(session->sent[0].text, "j2");
    EXPECT_EQ(Entry(window, 2)->flags & MultiPlayer::DoneFlag, MultiPlayer::DoneFlag);
    // Another's ready arrives; a new phase clears the side's marks.
    window.Dispatch("j1");
    EXPECT_EQ(Entry(window, 1)->flags & MultiPlayer::DoneFlag, MultiPlayer::DoneFlag);
    window.ClearPlayersDone();
    EXPECT_EQ(Entry(window, 1)->flags, 0);
    EXPECT_EQ(Entry(window, 2)->flags, 0);
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, PassingControlSwapsTheListsAndTheSide) {
    MainWindow& window = Networked(ModemMenu::NetworkHost, 1, "Host");
    window.SetLocalSide(0);
    window.ResetPlayerLists();
    window.Dispatch("e2 1 Bob");
    session->sent.clear();
    // The host's machine goes from side 0 to side 1 and takes its player along, so the lists "1"
    // and "2" change places and a 'q' tells the others. Asking again for the side it already has
    // sends nothing.
    window.SetSide(1);
    EXPECT_EQ(Ids(window, 0), "2");
    EXPECT_EQ(Ids(window, 1), "1");
    EXPECT_EQ(session->Letters(), "q");
    window.SetSide(1);
    EXPECT_EQ(session->Letters(), "q");
    // An arriving 'q' is the same exchange from the other end, so the host is back on side 0.
    window.Dispatch("q");
    EXPECT_EQ(window.LocalSide(), 0);
    EXPECT_EQ(Ids(window, 0), "1");
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, TheDialogShowsTheSidesAndEnablesButtonsByRole) {
    MainWindow& window = ShowDemo(MakeWindow());
    // The mode is set but no session is attached, so there is no network play to show and the
    // dialog stays closed.
    window.SetPlayMode(ModemMenu::NetworkCaller);
    window.OnMultiPlayerDialog();
    EXPECT_EQ(Status(window), "Multi-Player dialog only available under network play");
    EXPECT_FALSE(window.Multi()->IsOpen());
    window.SetPlayMode(ModemMenu::NoMode);
    windows.clear();

    MainWindow& host = Host();
    host.Dispatch("e2 0 Bob");
    host.Commands().Execute(1211);
    MultiDialog& dialog = *host.Multi();
    ASSERT_TRUE(dialog.IsOpen());
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Multi-Player Dialog");
    EXPECT_EQ(dialog.Label(109)->text().toStdString(), std::string(SideName(0)) + " Players");
    EXPECT_EQ(dialog.Label(112)->text().toStdString(), std::string(SideName(1)) + " Assignments");
    for (const int id : {105, 106, 107, 108})
        EXPECT_TRUE(dialog.Button(id)->isEnabled()) << id;
    EXPECT_EQ(dialog.Players(own)->count(), 2);
    EXPECT_EQ(dialog.Players(own)->item(1)->text().toStdString(), "Bob");
    // Centred at three quarters of the main window.
    const QPoint centre = dialog.frameGeometry().center();
    const QPoint expected = host.mapToGlobal(QPoint(host.width() * 3 / 4, host.height() * 3 / 4));
    // A tolerance of 40, counting both directions together, since the window frame and rounding
    // can shift the centre a little.
    EXPECT_LE((centre - expected).manhattanLength(), 40);
    // The commander's formation carries position 1, the root picture 1; a player joining shows.
    PlayerTree* tree = dialog.Tree(own);
    EXPECT_EQ(tree->FindItem(host.Engine().ob.FindItem(1))->data(0, OrgTree::ImageRole).toInt(), 1);
    // A side's tree holds just that side's organisations; looking up another one gives nullptr.
    EXPECT_EQ(tree->FindItem(host.Engine().ob.FindItem(enemyTop)), nullptr);
    host.Dispatch("e3 0 Carol");
    EXPECT_EQ(dialog.Players(own)->count(), 3);
    EXPECT_EQ(dialog.SelectedPosition(), 2);
    EXPECT_EQ(dialog.SelectedSide(), own);
    // Choosing an organisation shows it beside the map; closing clears it.
    tree->setFocus();
    tree->setCurrentItem(tree->FindItem(host.Engine().ob.FindItem(4)));
    EXPECT_EQ(dialog.SelectedOrganisation(), 4);
    dialog.close();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.SelectedOrganisation(), -1);
    // A caller who does not command: no button.
    MainWindow& caller = Networked(ModemMenu::NetworkCaller, 3, "Carol");
    // The host is listed first and commands, so Carol can look at the dialog but use none of its
    // buttons.
    caller.Dispatch("u0 3 Carol");
    caller.Dispatch("d0 1 Host");
    caller.Dispatch("d0 3 Carol");
    caller.OnMultiPlayerDialog();
    for (const int id : {105, 106, 107, 108})
        EXPECT_FALSE(caller.Multi()->Button(id)->isEnabled()) << id;
    caller.Multi()->close();
    caller.SetPlayMode(ModemMenu::NoMode);
    host.SetPlayMode(ModemMenu::NoMode);
}

// A player who is done is written in red; the commander's line is bold, with its position's picture.
TEST_F(PlayersTest, APlayerWhoIsDoneIsDrawnInRed) {
    MainWindow& window = Host();
    window.Dispatch("e2 0 Bob");
    window.OnMultiPlayerDialog();
    PlayerList& list = *window.Multi()->Players(own);
    auto redPixels = [&list](int row) {
        // visualItemRect gives coordinates of the viewport, so the viewport is grabbed and not the
        // list around it.
        const QImage image = list.viewport()->grab(list.visualItemRect(list.item(row))).toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // A pixel counts only if red is above 200 and green and blue are below 80. Pure
                // red passes, while black and white do not.
                red += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80 ? 1 : 0;
            }
        return red;
    };
    EXPECT_EQ(redPixels(1), 0);
    window.Dispatch("j2");
    EXPECT_EQ(list.Flags(1), MultiPlayer::DoneFlag);
    EXPECT_GT(redPixels(1), 0);
    EXPECT_EQ(redPixels(0), 0);
    // Sixteen is the last position a full side can have, so it needs a picture as well.
    EXPECT_FALSE(list.Picture(16).isNull());
    EXPECT_EQ(list.Picture(1).size(), QSize(18, 12));
    window.Multi()->close();
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(PlayersTest, SendToGoesThroughTheSessionToOneMemberOrAll) {
    MainWindow& window = Host();
    window.SendAllTo(3);
    window.SendCommander(2, 1);
    ASSERT_EQ(session->Letters(), "sy");
    EXPECT_EQ(session->sent[0].to, 3u);
    EXPECT_EQ(session->sent[0].text, window.FullStateText());
    EXPECT_EQ(session->sent[1].to, 0u);
    // This is what the fixture's plain text sender would have received. It stays empty because an
    // attached session takes the texts instead.
    EXPECT_TRUE(sent.empty());
    window.SetPlayMode(ModemMenu::NoMode);
}
