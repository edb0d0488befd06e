// Battles saved in network play: the saving machine's side and the battle, enciphered with the key the
// players chose, and the key itself. The exclusive or keeps the file from a casual reader, nothing more.
#include "Control.h"
#include "KeyDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "ModemMenu.h"

#include <iterator>
#include <sstream>
#include <vector>

namespace {
bool IsBattleText(unsigned char c) {
    return (c >= 32 && c <= 126) || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

bool ModemMenu::DecodeBattle(char* buffer, long length) const {
    TRACE_OP(1, "ModemMenu::DecodeBattle");
    XorWithKey(buffer, length);
    for (long i = 0; i < length; ++i)
        if (!IsBattleText(static_cast<unsigned char>(buffer[i])))
            return false;
    return true;
}

// Nothing changes until the whole file has read into a scratch engine: a wrong key, a damaged file or
// one too large leaves the battle, the side and the players as they were.
bool ModemMenu::ModemRead(std::istream& in) {
    TRACE_OP(1, "ModemMenu::ModemRead");
    refusal_ = "The key is wrong, or the file is damaged.";
    refusalOfKey_ = true;
    std::vector<char> buffer;
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        buffer.insert(buffer.end(), block, block + in.gcount());
        if (static_cast<long>(buffer.size()) > MaxBattleFile) {
            LOG_AT(LOG_ENGINE, false, WARNING, ID_TEXT, "ModemMenu::ModemRead", "battle file over %ld bytes",
                   MaxBattleFile);
            return false;
        }
    }
    const long length = static_cast<long>(buffer.size());
    buffer.push_back('\0');
    if (!DecodeBattle(buffer.data(), length))
        return false;
    std::istringstream text(std::string(buffer.data(), static_cast<size_t>(length)));
    int side = -1;
    if (!(text >> side) || (side != 0 && side != 1) || text.get() != '\n')
        return false;
    const std::string battle(std::istreambuf_iterator<char>(text), {});
    if (!BattleReads(battle))
        return false;
    std::istringstream whole(battle);
    if (!Engine().Read(whole))
        return false;
    if (side != localSide_) {
        localSide_ = side;
        SwapPlayerLists();
    }
    ClearRefusal();
    return true;
}

bool ModemMenu::ModemWrite(std::ostream& out) {
    TRACE_OP(1, "ModemMenu::ModemWrite");
    std::ostringstream text;
    text << localSide_ << '\n';
    if (!Engine().Write(text))
        return false;
    std::string bytes = text.str();
    // A file this machine could not read back is no save.
    if (static_cast<long>(bytes.size()) > MaxBattleFile)
        return false;
    XorWithKey(bytes.data(), static_cast<long>(bytes.size()));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return !out.fail();
}

void ModemMenu::OnNewEncryptionKey() {
    TRACE_OP(1, "ModemMenu::OnNewEncryptionKey");
    if (playMode_ != NetworkCaller)
        return ErrorMessage("Encryption keys are only used with modem callers");
    KeyDialog dialog(-1, this);
    if (dialog.DoModal() != IDOK)
        return;
    SendKey(dialog.key);
}

void ModemMenu::XorWithKey(char* buffer, long length) const {
    if (key_.empty() || length <= 0)
        return;
    const size_t size = key_.size();
    for (long i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(buffer[i] ^ key_[static_cast<size_t>(i) % size]);
}
