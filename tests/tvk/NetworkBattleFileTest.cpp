// The network battle file: the saving machine's side and the battle, enciphered with the players' key,
// read back only when the whole file is a battle.
#include "KeyDialog.h"
#include "MapStatus.h"
#include "TvkTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class NetworkBattleFile : public tvktest::WindowFixture {
protected:
    // The demo in network play on a side, with a key; the writer's battle carries a strategy more, so
    // that a read is told from none.
    MainWindow& Window(int side, const std::string& key, bool writer) {
        MainWindow& window = ShowDemo(MakeWindow());
        window.SetPlayMode(ModemMenu::NetworkHost);
        window.SetLocalSide(side);
        window.SetKey(key);
        if (writer)
            tvktest::AddFlankDecision(window.Engine(), 0);
        return window;
    }
    static std::string Written(MainWindow& window) {
        std::ostringstream out;
        EXPECT_TRUE(window.ModemWrite(out));
        return out.str();
    }
    static std::string Battle(MainWindow& window) {
        std::ostringstream out;
        window.Engine().Write(out);
        return out.str();
    }
    // Reads a file; a refused one must leave the battle, the side and the A/I switches as they were.
    static bool Read(MainWindow& reader, const std::string& file) {
        const std::string before = Battle(reader);
        const int side = reader.LocalSide();
        const bool isAI[2] = {qx::_isai[0], qx::_isai[1]};
        std::istringstream in(file);
        const bool read = reader.ModemRead(in);
        if (!read) {
            EXPECT_EQ(before, Battle(reader));
            EXPECT_EQ(side, reader.LocalSide());
            EXPECT_EQ(isAI[0], qx::_isai[0]);
            EXPECT_EQ(isAI[1], qx::_isai[1]);
        }
        return read;
    }
};

TEST_F(NetworkBattleFile, OnlyTheWritingKeyOrItsRepetitionReadsTheBattleBack) {
    struct Case {
        const char* written;
        const char* read;
        bool accepted;
    };
    const Case cases[] = {
        {"", "", true},
        {"0", "0", true}, // the side's byte enciphers to a zero byte
        {"Valcresse", "Valcresse", true},
        {"abc", "abcabc", true},
        {"abc", "xyz", false},
        {"abc", "", false},
        {"", "k", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.written) + " / " + c.read);
        MainWindow& writer = Window(0, c.written, true);
        const std::string file = Written(writer);
        MainWindow& reader = Window(0, c.read, false);
        ASSERT_NE(Battle(writer), Battle(reader));
        EXPECT_EQ(c.accepted, Read(reader, file));
        if (c.accepted) {
            EXPECT_EQ(Battle(writer), Battle(reader));
        }
    }
}

TEST_F(NetworkBattleFile, TheFileIsTheSideLineAndTheBattleEachByteWithItsKeyByte) {
    MainWindow& plain = Window(1, "", true);
    const std::string text = Written(plain);
    EXPECT_EQ("1\n" + Battle(plain), text);

    MainWindow& keyed = plain;
    keyed.SetKey("1x");
    const std::string file = Written(keyed);
    ASSERT_EQ(text.size(), file.size());
    EXPECT_EQ('\0', file[0]);
    for (size_t i = 0; i < file.size(); ++i)
        ASSERT_EQ(static_cast<char>(text[i] ^ "1x"[i % 2]), file[i]) << i;

    std::string buffer = file;
    EXPECT_TRUE(keyed.DecodeBattle(buffer.data(), static_cast<long>(buffer.size())));
    EXPECT_EQ(text, buffer);
    keyed.XorWithKey(buffer.data(), 0);
    keyed.XorWithKey(buffer.data(), -5);
    EXPECT_EQ(text, buffer);
}

// A battle saved by the machine of side 1 makes the host that opens it play side 1.
TEST_F(NetworkBattleFile, TheReaderTakesTheSideOfTheMachineThatSaved) {
    MainWindow& writer = Window(1, "key", true);
    MainWindow& reader = Window(0, "key", false);
    EXPECT_TRUE(Read(reader, Written(writer)));
    EXPECT_EQ(1, reader.LocalSide());
    MainWindow& same = Window(1, "key", false);
    EXPECT_TRUE(Read(same, Written(writer)));
    EXPECT_EQ(1, same.LocalSide());
}

TEST_F(NetworkBattleFile, AFileThatIsNoBattleLeavesEverythingAsItWas) {
    MainWindow& writer = Window(0, "", true);
    const std::string good = Written(writer);
    std::string damaged = good;
    damaged[damaged.size() / 2] = '\x01';
    std::string highBit = good;
    highBit[10] = static_cast<char>(0xE9);
    const std::string cases[] = {
        "",
        "0\n",
        "0\nhello\n",
        "7\n" + good.substr(2),
        "-1\n" + good.substr(2),
        "x\n" + good.substr(2),
        damaged,
        highBit,
        good.substr(0, good.size() / 2),
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file.substr(0, 12));
        MainWindow& reader = Window(1, "", false);
        EXPECT_FALSE(Read(reader, file));
    }
}

// Blanks are text: a battle padded to the size bound reads, one byte more is refused unread.
TEST_F(NetworkBattleFile, AFileOverSixteenMebibytesIsRefused) {
    MainWindow& writer = Window(0, "", true);
    std::string file = Written(writer);
    file.resize(static_cast<size_t>(ModemMenu::MaxBattleFile), ' ');
    MainWindow& reader = Window(0, "", false);
    EXPECT_TRUE(Read(reader, file));
    MainWindow& refuser = Window(0, "", false);
    file.push_back(' ');
    EXPECT_FALSE(Read(refuser, file));
}

// Only a caller chooses a key; it asks for it without naming a side.
TEST_F(NetworkBattleFile, ANewKeyIsAskedOnlyOfACaller) {
    MainWindow& window = ShowDemo(MakeWindow());
    for (const int mode : {ModemMenu::NoMode, ModemMenu::NetworkHost, ModemMenu::HotSeat}) {
        window.SetPlayMode(mode);
        window.Commands().Execute(1206);
        EXPECT_EQ("Encryption keys are only used with modem callers",
                  window.StatusBar()->PaneText(0).toStdString());
    }
    EXPECT_EQ(0, ui.DialogsRun());
    window.SetPlayMode(ModemMenu::NetworkCaller);
    std::string label;
    ui.AnswerDialog([&label](QDialog& shown) {
        auto& dialog = dynamic_cast<KeyDialog&>(shown);
        label = dialog.Label()->text().toStdString();
        EXPECT_EQ(QLineEdit::Password, dialog.Edit()->echoMode());
        dialog.Edit()->setText("ford");
        return IDOK;
    });
    window.Commands().Execute(1206);
    EXPECT_EQ("Encryption key of this game's saved battles:", label)
        << "the prompt says what the key protects";
    EXPECT_TRUE(ui.Exhausted());
    window.SetPlayMode(ModemMenu::NoMode);
}

} // namespace
