/*
 * Keeps one list of handlers per kind and calls them when that kind is posted. Subscribe hands out
 * an owning token; letting it go runs ReleaseGameEventToken, which passes through Unsubscribe to
 * Remove on the hub that issued it. Tokens point at their hub without owning it, so a hub must
 * outlive them.
 */
#include "GameEvents.h"

#include "Logging.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Runs before the cast to size_t, which would turn -1 into a huge index. With seven kinds, 0 to 6
// pass and KindCount itself throws.
void CheckKind(int kind) {
    if (kind < 0 || kind >= GameEvents::KindCount)
        throw std::out_of_range("invalid array<T, N> subscript");
}

bool Subscribed(const std::vector<GameEvents::Handler>& handlers, int id) {
    return std::any_of(handlers.begin(), handlers.end(),
                       [id](const GameEvents::Handler& handler) { return handler.id == id; });
}

} // namespace

namespace GameEvents {

GameEventsBase::GameEventsBase() {
    TRACE_OP(1, "GameEvents::GameEventsBase::GameEventsBase");
}

// Handlers may end subscriptions while the post runs: the walk goes over a copy taken at the start,
// and a handler whose subscription ended before its turn is skipped.
void GameEventsBase::Post(int kind, const Scenario* engine) {
    TRACE_OP(4, "GameEvents::GameEventsBase::Post");
    CheckKind(kind);
    // A handler subscribed during this post is not in the copy and waits for the next one.
    const std::vector<Handler> snapshot = handlers_[static_cast<size_t>(kind)];
    for (const Handler& handler : snapshot) {
        if (!Subscribed(handlers_[static_cast<size_t>(kind)], handler.id))
            continue;
        try {
            handler.function(engine);
        } catch (...) {
            logit(LOG_ENGINE, true, ERROR, ID_CALLBACK, __FILE__, __LINE__,
                  "GameEvents::GameEventsBase::Post", "%s",
                  ("Error in event handler for " + std::string(KindName(kind))).c_str());
        }
    }
}

void GameEventsBase::Remove(const Token& token) {
    TRACE_OP(1, "GameEvents::GameEventsBase::Remove");
    CheckKind(token.kind);
    std::vector<Handler>& handlers = handlers_[static_cast<size_t>(token.kind)];
    auto found = std::find_if(handlers.begin(), handlers.end(),
                              [&token](const Handler& handler) { return handler.id == token.id; });
    // An id no longer listed is ignored, so a token released after an explicit Unsubscribe does
    // nothing more here.
    if (found != handlers.end())
        handlers.erase(found);
}

TokenPtr GameEventsBase::Subscribe(int kind, std::function<void(const Scenario*)> function) {
    TRACE_OP(1, "GameEvents::GameEventsBase::Subscribe");
    CheckKind(kind);
    // One counter serves all kinds, and an ended subscription's id is not handed out again: Post
    // cannot mistake a newer handler for a removed one.
    const int id = counter_++;
    handlers_[static_cast<size_t>(kind)].push_back(Handler{id, std::move(function)});
    return TokenPtr(new Token{kind, id, this});
}

// Lives to the end of the process, so that tokens released during static destruction still find it.
GameEventsBase& Instance() {
    static GameEventsBase* const hub = new GameEventsBase();
    return *hub;
}

const char* KindName(int kind) {
    static const char* const names[] = {"NewScenario", "EndScenario", "NewPhase", "NewReplay",
                                        "Reinforced",  "Withdrawn",   "Nudge"};
    return kind >= 0 && kind < KindCount ? names[kind] : "";
}

void ReleaseGameEventToken(Token* token) {
    if (!token)
        return;
    // Must come before the delete, as it reads the token's kind, id and hub.
    Unsubscribe(*token);
    delete token;
}

void Unsubscribe(const Token& token) {
    TRACE_OP(1, "GameEvents::Unsubscribe");
    (token.hub ? *token.hub : Instance()).Remove(token);
}

} // namespace GameEvents
