#pragma once
// The process-wide publisher of the seven moments of a battle; a subscription lasts as long as its token.
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Scenario; // the engine layer handed to handlers

namespace GameEvents {
enum Kind { NewScenario = 0, EndScenario, NewPhase, NewReplay, Reinforced, Withdrawn, Nudge, KindCount };
const char* KindName(int kind);

struct Handler {
    int id;
    std::function<void(const Scenario*)> function;
};

class GameEventsBase;

struct Token {
    int kind;
    int id;
    GameEventsBase* hub = nullptr; // the hub that issued it; null means the process-wide one
};

void ReleaseGameEventToken(Token* token);
struct TokenRelease {
    void operator()(Token* token) const { ReleaseGameEventToken(token); }
};
using TokenPtr = std::unique_ptr<Token, TokenRelease>;

class GameEventsBase {
public:
    GameEventsBase();
    // Calls every handler of the kind in subscription order; one that throws is logged and the rest run.
    void Post(int kind, const Scenario* engine);
    void Remove(const Token& token);
    TokenPtr Subscribe(int kind, std::function<void(const Scenario*)> function);

private:
    std::array<std::vector<Handler>, KindCount> handlers_;
    int counter_ = 0;
};

GameEventsBase& Instance();
void Unsubscribe(const Token& token);
} // namespace GameEvents

using GameEvents::ReleaseGameEventToken;
