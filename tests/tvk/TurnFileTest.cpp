// Turn files between two windows: the round-trip table of play-by-e-mail files with the refusals that
// leave the battle in play as it was, the seed both readers draw from, the replay of a turn that ends in
// the battle the file carries, and a hot-seat game through two turns with the scripted UI.
#include "AIMenuFixture.h"
#include "BattleStateSupport.h"
#include "KeyDialog.h"
#include "NewModemDialog.h"
#include "PbemFile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using tvktest::AIMenuFixture;
using tvktest::FirstDifference;
using tvktest::NormalState;

namespace {

std::string WithCRLF(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

class TurnFiles : public AIMenuFixture {
protected:
    void TearDown() override {
        GameSettings::Instance().encrypt.Set(false);
        GameSettings::Instance().nosave.Set(false);
        AIMenuFixture::TearDown();
    }

    // The demo in a window playing by e-mail, this machine on the given side (-1: the side to move).
    MainWindow& EmailWindow(bool fromStart, int side) {
        MainWindow& window = MakeWindow();
        ShowDemoIn(window, fromStart);
        window.SetPlayMode(ModemMenu::PlayByEmail);
        window.SetLocalSide(side < 0 ? window.Engine().side : side);
        return window;
    }

    void AnswerKey(const std::string& key, int result) {
        ui.AnswerDialog([key, result](QDialog& dialog) {
            if (auto* keys = dynamic_cast<KeyDialog*>(&dialog))
                keys->Edit()->setText(QString::fromStdString(key));
            return result;
        });
    }

    std::string Written(MainWindow& window) {
        std::ostringstream out;
        EXPECT_TRUE(window.EmailWrite(out));
        return out.str();
    }

    // Lets a replay run to its end; false after the deadline.
    static bool ReplayEnds(MainWindow& window) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (window.IsReplaying() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !window.IsReplaying();
    }
};

// Each file reads or is refused; a read gives the sender's battle and side, a refusal leaves the
// receiver's battle and side as they were. Two reads of one file seed alike, CR LF or not.
TEST_F(TurnFiles, RoundTripTableOfEmailFiles) {
    MainWindow& sender = EmailWindow(true, -1);
    sender.Engine().UnsetAI(0);
    sender.Engine().UnsetAI(1);
    sender.ModemNew();
    sender.SendAll();
    const int side = sender.LocalSide();
    const std::string expected = NormalState(sender.Engine());

    const std::string plain = Written(sender);
    ASSERT_EQ(plain.rfind("----- PEM Header -----\n0 " + std::to_string(side) + "\n", 0), 0u)
        << plain.substr(0, 80);
    GameSettings::Instance().encrypt.Set(true);
    AnswerKey("Verdun", IDOK);
    const std::string pemx = Written(sender);
    EXPECT_EQ(pemx.rfind("----- PEMX Header -----\n", 0), 0u);
    EXPECT_EQ(pemx.find("Verdun"), std::string::npos) << "the password is not in the file";
    EXPECT_EQ(pemx.find("Valcresse"), std::string::npos) << "the battle is scrambled";
    GameSettings::Instance().nosave.Set(true);
    const std::string pemy = Written(sender);
    EXPECT_EQ(pemy.rfind("----- PEMY Header -----\n", 0), 0u);
    GameSettings::Instance().encrypt.Set(false);
    GameSettings::Instance().nosave.Set(false);
    // A scrambled file whose opening side has no password.
    std::string open;
    {
        pbem::TurnFile file;
        std::string error;
        std::istringstream in(pemx);
        ASSERT_TRUE(pbem::ReadTurnFile(in, ModemMenu::PbemKey(), file, error)) << error;
        file.passwords[side].clear();
        std::ostringstream out;
        ASSERT_TRUE(pbem::WriteTurnFile(out, file, ModemMenu::PbemKey(), error)) << error;
        open = out.str();
    }
    std::string tooLong = plain;
    tooLong.insert(tooLong.find("----- PEM Trailer -----"), std::string(pbem::MaxLine, 'x') + "\n");
    std::string badBattle = plain;
    badBattle.replace(badBattle.find('\n', badBattle.find('\n') + 1) + 1, 2, "xx");

    enum Password { None, Right, Wrong, Cancelled, Empty };
    struct Case {
        const char* name;
        std::string text;
        Password password;
        bool reads;
    };
    const Case cases[] = {
        {"plain", plain, None, true},
        {"plain, CR LF", WithCRLF(plain), None, true},
        {"plain after mail text", "From: the Allied player\nSubject: turn 1\n\n" + WithCRLF(plain), None,
         true},
        {"plain without trailer", plain.substr(0, plain.find("----- PEM Trailer -----")), None, false},
        {"plain with a 10,240-character line", tooLong, None, false},
        {"plain whose battle does not read", badBattle, None, false},
        {"PEMX", pemx, Right, true},
        {"PEMX, CR LF", WithCRLF(pemx), Right, true},
        {"PEMX, wrong password", pemx, Wrong, false},
        {"PEMX, password cancelled", pemx, Cancelled, false},
        {"PEMX, empty password", pemx, Empty, false},
        {"PEMY", pemy, Right, true},
        {"PEMX without a password for the side", open, None, true},
    };
    MainWindow& receiver = MakeWindow();
    uint32_t plainSeed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The receiver holds another battle, on the other side.
        receiver.SetPlayMode(ModemMenu::RecordBattle);
        ShowDemoIn(receiver, false);
        receiver.SetPlayMode(ModemMenu::PlayByEmail);
        receiver.SetLocalSide(OtherSide(side));
        const std::string before = NormalState(receiver.Engine());
        ASSERT_NE(before, expected);
        const int dialogs = ui.DialogsRun();
        switch (c.password) {
        case Right:
            AnswerKey("Verdun", IDOK);
            break;
        case Wrong:
            AnswerKey("verdun", IDOK);
            break;
        case Cancelled:
            AnswerKey("Verdun", IDCANCEL);
            break;
        case Empty:
            AnswerKey("", IDOK);
            break;
        case None:
            break;
        }
        std::istringstream in(c.text);
        EXPECT_EQ(receiver.EmailRead(in), c.reads);
        EXPECT_EQ(ui.DialogsRun() - dialogs, c.password == None ? 0 : 1) << "the password is asked once";
        EXPECT_FALSE(std::filesystem::exists(home + "/Saves/pbemail.xxx")) << "no plain battle is left";
        if (!c.reads) {
            EXPECT_EQ(receiver.LocalSide(), OtherSide(side));
            const std::string diff = FirstDifference(before, NormalState(receiver.Engine()));
            EXPECT_TRUE(diff.empty()) << diff;
            continue;
        }
        EXPECT_EQ(receiver.LocalSide(), side);
        EXPECT_TRUE(receiver.IsLocalControl());
        const std::string diff = FirstDifference(expected, NormalState(receiver.Engine()));
        EXPECT_TRUE(diff.empty()) << diff;
        EXPECT_EQ(receiver.IsPbemNoFileSave(), c.text == pemy);
        if (c.text == plain) {
            plainSeed = GetRandomSeed();
        } else if (c.password == None && c.text != open) {
            EXPECT_EQ(GetRandomSeed(), plainSeed) << "read alike, seeded alike";
        }
    }
    EXPECT_TRUE(ui.Exhausted());
}

// The receiver who watches the sender's turn sees it end in the battle the file carries.
// A scrambled turn passed on leaves no plain recording on the disk, and saved again it carries the same
// recording; a plain game keeps its working file.
TEST_F(TurnFiles, AScrambledTurnPassedOnLeavesNoPlainRecordingBehind) {
    MainWindow& sender = EmailWindow(true, -1);
    sender.ModemNew();
    sender.SendAll();
    const std::string log = ModemMenu::WorkingFile("pbemail.yyy");
    ASSERT_TRUE(std::filesystem::exists(log));
    sender.SetLocalSide(OtherSide(sender.Engine().side)); // the turn is over here
    GameSettings::Instance().encrypt.Set(true);
    AnswerKey("Verdun", IDOK);
    const std::string first = Written(sender);
    EXPECT_FALSE(std::filesystem::exists(log)) << "the recording in plain text is gone";
    const std::string again = Written(sender);
    auto recording = [](const std::string& text) {
        pbem::TurnFile file;
        std::string error;
        std::istringstream in(text);
        EXPECT_TRUE(pbem::ReadTurnFile(in, ModemMenu::PbemKey(), file, error)) << error;
        return file.recording;
    };
    EXPECT_FALSE(recording(first).empty());
    EXPECT_EQ(recording(first), recording(again));
    EXPECT_FALSE(std::filesystem::exists(log));

    GameSettings::Instance().encrypt.Set(false);
    sender.ModemNew();
    sender.SendAll();
    Written(sender);
    EXPECT_TRUE(std::filesystem::exists(log)) << "a plain game's recording goes on in its file";
}

TEST_F(TurnFiles, TheTurnsReplayEndsInTheBattleTheFileCarries) {
    MainWindow& sender = EmailWindow(true, -1);
    Control& engine = sender.Engine();
    const int side = sender.LocalSide();
    engine.UnsetAI(OtherSide(side));
    sender.ModemNew();
    sender.SendAll();
    const std::string path = home + "/Saves/turn.bte";
    ui.AnswerFile(path);
    for (int phases = 0; phases < 8 && sender.IsLocalControl(); ++phases) {
        sender.RunAI();
        ASSERT_TRUE(RunChain(sender));
        ASSERT_TRUE(sender.AdvanceNext(true));
    }
    ASSERT_FALSE(sender.IsLocalControl()) << "the local control ended";
    ASSERT_TRUE(std::filesystem::exists(path)) << "the end of local control saved the turn file";

    pbem::TurnFile file;
    std::string error;
    {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(pbem::ReadTurnFile(in, ModemMenu::PbemKey(), file, error)) << error;
    }
    EXPECT_EQ(file.replay, 1);
    EXPECT_EQ(file.side, OtherSide(side));
    Control carried;
    {
        std::string battle;
        for (const std::string& line : file.battle)
            battle += line + "\n";
        std::istringstream in(battle);
        ASSERT_TRUE(carried.Read(in));
    }
    std::string recording;
    for (const std::string& line : file.recording)
        recording += line + "\n";
    test_support::WriteText(home + "/turn.btr", recording);
    MainWindow& viewer = ReplayedWindow(home + "/turn.btr");
    ASSERT_FALSE(viewer.IsReplaying());
    const std::string diff = FirstDifference(NormalState(carried), NormalState(viewer.Engine()));
    EXPECT_TRUE(diff.empty()) << diff;
}

// Two players at one machine through two turns: the first Save As is cancelled and the battle is handed
// over in memory; after it the file is saved and reopened at each change of player. Whoever is to move
// holds the control, sees without fog of war and was greeted.
TEST_F(TurnFiles, HotSeatThroughTwoTurnsWithSaveAsCancelled) {
    GameSettings::Instance().save.Set(true);
    MainWindow& window = MakeWindow();
    window.SetPlayMode(ModemMenu::NoMode);
    LoadDemo(window);
    window.XCWindow::SetModified(false);
    window.OnModemHotSeat();
    ASSERT_EQ(window.PlayMode(), ModemMenu::HotSeat);
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
    Control& engine = window.Engine();
    EXPECT_FALSE(engine.IsAIControlled(0) || engine.IsAIControlled(1));
    auto greeted = [this](int side) {
        const std::string ready = std::string("Ready for ") + SideName(side) + " player";
        for (const auto& question : ui.Questions())
            if (question.text == ready && question.caption == "Hot-Seat Play")
                return true;
        return false;
    };
    EXPECT_TRUE(greeted(engine.side));
    const std::string path = home + "/Saves/hotseat.btt";
    // The end of the first phase and the change of player each ask for a name: both cancelled.
    ui.CancelFile();
    ui.CancelFile();
    ui.AnswerFile(path);
    int changes = 0;
    for (int steps = 0; steps < 40 && engine.turn < 3; ++steps) {
        SCOPED_TRACE("turn " + std::to_string(engine.turn) + " phase " + std::to_string(engine.phase));
        const int before = engine.side;
        ASSERT_TRUE(window.IsLocalControl());
        window.AdvanceNext(true);
        ASSERT_TRUE(ReplayEnds(window));
        EXPECT_EQ(window.LocalSide(), engine.side);
        EXPECT_TRUE(window.IsLocalControl()) << "never left under remote control";
        if (engine.side == before)
            continue;
        ++changes;
        EXPECT_TRUE(greeted(engine.side));
        EXPECT_FALSE(engine.IsAIFogOfWar(engine.side));
        EXPECT_TRUE(engine.IsAIFogOfWar(OtherSide(engine.side)));
        if (changes == 1) {
            EXPECT_FALSE(std::filesystem::exists(path)) << "handed over in memory";
        }
    }
    EXPECT_EQ(engine.turn, 3);
    EXPECT_GE(changes, 4);
    EXPECT_TRUE(ui.Exhausted());
    std::ifstream in(path, std::ios::binary);
    pbem::Preview preview;
    ASSERT_TRUE(pbem::ReadPreview(in, preview));
    EXPECT_EQ(preview.header, pbem::Header::Plain) << "a hot-seat file is never scrambled";
    EXPECT_FALSE(std::filesystem::exists(home + "/Saves/pbemail.xxx"));
}

// A new game by e-mail asks which side this machine plays and whether the opponent is hidden; neither
// side is the A/I's, and the turn's log starts with the battle.
TEST_F(TurnFiles, ANewEmailGameAsksForTheLocalSide) {
    MainWindow& window = MakeWindow();
    window.SetPlayMode(ModemMenu::NoMode);
    LoadDemo(window);
    window.XCWindow::SetModified(false);
    window.OnModemEmail();
    ASSERT_EQ(window.PlayMode(), ModemMenu::PlayByEmail);
    bool asked = false;
    ui.AnswerDialog([&asked](QDialog& dialog) {
        if (auto* modem = dynamic_cast<NewModemDialog*>(&dialog)) {
            asked = true;
            modem->SideRadio(1)->setChecked(true);
            modem->FogBox()->setChecked(true);
        }
        return IDOK;
    });
    ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
    EXPECT_TRUE(asked);
    Control& engine = window.Engine();
    EXPECT_EQ(window.LocalSide(), 1);
    EXPECT_FALSE(engine.IsAIFogOfWar(1));
    EXPECT_TRUE(engine.IsAIFogOfWar(0));
    EXPECT_FALSE(engine.IsAIControlled(0));
    EXPECT_FALSE(engine.IsAIControlled(1));
    EXPECT_EQ(test_support::ReadText(home + "/Saves/pbemail.yyy").rfind("s1\n", 0), 0u);
    // Leaving the mode is refused while the changed battle is kept.
    ui.AnswerBox(IDCANCEL);
    window.OnModemEmail();
    EXPECT_EQ(window.PlayMode(), ModemMenu::PlayByEmail);
}

// The scrambler's key is a setting, the title's name unless set: a file scrambled with another key is
// refused and the battle kept; two players who set the same key read each other's files.
TEST_F(TurnFiles, TheScramblerKeyIsASetting) {
    EXPECT_EQ(ModemMenu::PbemKey(), TitleTableRow(RunningTitleIndex()).displayTitle);
    MainWindow& sender = EmailWindow(true, -1);
    sender.ModemNew();
    sender.SendAll();
    GameSettings::Instance().encrypt.Set(true);
    AnswerKey("", IDCANCEL); // no password for the side
    const std::string byTitle = Written(sender);
    qx::Profile().SetString("Install", "PbemKey", "Argonne");
    EXPECT_EQ(ModemMenu::PbemKey(), "Argonne");
    const std::string byKey = Written(sender);
    EXPECT_NE(byTitle, byKey);
    const std::string expected = NormalState(sender.Engine());

    MainWindow& receiver = MakeWindow();
    ShowDemoIn(receiver, false);
    receiver.SetPlayMode(ModemMenu::PlayByEmail);
    receiver.SetLocalSide(OtherSide(sender.LocalSide()));
    const std::string before = NormalState(receiver.Engine());
    std::istringstream other(byTitle);
    EXPECT_FALSE(receiver.EmailRead(other));
    EXPECT_TRUE(FirstDifference(before, NormalState(receiver.Engine())).empty());
    EXPECT_EQ(receiver.LocalSide(), OtherSide(sender.LocalSide()));
    std::istringstream same(byKey);
    EXPECT_TRUE(receiver.EmailRead(same));
    const std::string diff = FirstDifference(expected, NormalState(receiver.Engine()));
    EXPECT_TRUE(diff.empty()) << diff;
}
