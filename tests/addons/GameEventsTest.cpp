/*
 * Checks the event hub: handlers subscribe under a numbered kind, and a post calls that kind's
 * handlers in the order they subscribed. A subscription lasts no longer than its token, so the
 * tests hold tokens in locals and drop them to unsubscribe. The fixture supplies a fresh hub and
 * one list into which handlers write their names; comparing that list after a post shows who ran
 * and in what order. Failing handlers are followed through the engine log and the recorded message
 * boxes.
 */
#include "GameEvents.h"

#include "AddonsTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using GameEvents::GameEventsBase;
using GameEvents::TokenPtr;

namespace {

class Events : public addons_test::LoggingFixture {
protected:
    // Declared before every token of a test, so it outlives them.
    GameEventsBase hub;
    std::vector<std::string> calls;

    // The handler keeps a pointer to the fixture, so its subscription must end before the fixture
    // does. That matters for the process-wide hub, which outlives a test.
    std::function<void(const Scenario*)> Record(const std::string& name) {
        return [this, name](const Scenario*) { calls.push_back(name); };
    }
};

} // namespace

TEST_F(Events, HandlersRunInOrderAndAThrowingOneIsLoggedOnce) {
    TokenPtr first = hub.Subscribe(GameEvents::NewPhase, Record("first"));
    TokenPtr second = hub.Subscribe(GameEvents::NewPhase, Record("second"));
    TokenPtr failing =
        hub.Subscribe(GameEvents::NewPhase, [](const Scenario*) { throw std::runtime_error("x"); });
    // An empty handler is accepted here and fails only when posted. It is therefore the second of
    // the two errors and two boxes expected below, beside the one that throws "x".
    TokenPtr empty = hub.Subscribe(GameEvents::NewPhase, nullptr);
    TokenPtr last = hub.Subscribe(GameEvents::NewPhase, Record("last"));
    TokenPtr other = hub.Subscribe(GameEvents::Nudge, Record("nudge"));

    hub.Post(GameEvents::NewPhase, nullptr);
    // "last" proves that the two failures before it did not stop the round, and the missing
    // "nudge" that other kinds stay silent.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "last"}));
    EXPECT_EQ(boxes.size(), 2u);
    const auto lines = addons_test::ReadLines(EngineLog());
    int errors = 0;
    for (const std::string& line : lines) {
        if (line.find("[ERROR ID 0]") != std::string::npos) {
            ++errors;
            EXPECT_NE(line.find(" Error in event handler for NewPhase"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(errors, 2);
    EXPECT_FALSE(std::filesystem::exists(ErrorLog()));
}

// Each kind by its number, with the name its failing handlers are reported under.
TEST_F(Events, KindsAndTheirNamesRowByRow) {
    struct Row {
        int kind;
        const char* name;
    };
    const Row rows[] = {{GameEvents::NewScenario, "NewScenario"},
                        {GameEvents::EndScenario, "EndScenario"},
                        {GameEvents::NewPhase, "NewPhase"},
                        {GameEvents::NewReplay, "NewReplay"},
                        {GameEvents::Reinforced, "Reinforced"},
                        {GameEvents::Withdrawn, "Withdrawn"},
                        {GameEvents::Nudge, "Nudge"}};
    // Must stop the test on a mismatch, because the loop below indexes rows up to KindCount.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(GameEvents::KindCount));
    for (int value = 0; value < GameEvents::KindCount; ++value) {
        EXPECT_EQ(rows[value].kind, value) << rows[value].name;
        EXPECT_STREQ(GameEvents::KindName(value), rows[value].name) << value;
        // The token dies at the end of each pass, so each post meets one failing handler and adds
        // one line to the log.
        TokenPtr failing = hub.Subscribe(value, [](const Scenario*) { throw std::runtime_error("x"); });
        hub.Post(value, nullptr);
    }
    std::vector<std::string> reported;
    for (const std::string& line : addons_test::ReadLines(EngineLog())) {
        const size_t at = line.find(" Error in event handler for ");
        // 28 is the length of the searched text with both its outer spaces, so the rest of the
        // line is the bare kind name.
        if (at != std::string::npos)
            reported.push_back(line.substr(at + 28));
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"NewScenario", "EndScenario", "NewPhase", "NewReplay",
                                                  "Reinforced", "Withdrawn", "Nudge"}));
}

TEST_F(Events, PostingAKindWithoutHandlersDoesNothing) {
    TokenPtr token = hub.Subscribe(GameEvents::EndScenario, Record("end"));
    hub.Post(GameEvents::Withdrawn, nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Events, IdsKeepIncreasingAcrossKinds) {
    TokenPtr a = hub.Subscribe(GameEvents::NewScenario, Record("a"));
    TokenPtr b = hub.Subscribe(GameEvents::Nudge, Record("b"));
    TokenPtr c = hub.Subscribe(GameEvents::NewScenario, Record("c"));
    // One counter serves the whole hub: b gets 1 although it is the first handler of its kind.
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(c->id, 2);
    EXPECT_EQ(b->kind, GameEvents::Nudge);
}

TEST_F(Events, ReleasingATokenEndsExactlyThatSubscription) {
    TokenPtr scenario = hub.Subscribe(GameEvents::NewScenario, Record("scenario"));
    TokenPtr phase = hub.Subscribe(GameEvents::NewPhase, Record("phase"));
    TokenPtr scenarioToo = hub.Subscribe(GameEvents::NewScenario, Record("scenario too"));
    scenario.reset();
    hub.Post(GameEvents::NewScenario, nullptr);
    hub.Post(GameEvents::NewPhase, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"scenario too", "phase"}));
    // Removing by value leaves the token object with its owner, so its later destruction meets a
    // subscription that is already gone. The repeated call checks that this is harmless.
    hub.Remove(*phase);
    hub.Remove(*phase); // already gone: nothing happens
    hub.Post(GameEvents::NewPhase, nullptr);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Events, HandlersMayEndSubscriptionsWhilePosting) {
    // Declared ahead of the handlers that capture them by reference; victim is filled only after
    // killer has subscribed.
    TokenPtr self;
    TokenPtr victim;
    self = hub.Subscribe(GameEvents::Reinforced, [&](const Scenario*) {
        calls.push_back("self");
        // Ends the subscription whose handler is still running; the hub must still go on to the
        // next one.
        self.reset();
    });
    TokenPtr killer = hub.Subscribe(GameEvents::Reinforced, [&](const Scenario*) {
        calls.push_back("killer");
        victim.reset();
    });
    victim = hub.Subscribe(GameEvents::Reinforced, Record("victim"));
    TokenPtr after = hub.Subscribe(GameEvents::Reinforced, Record("after"));
    TokenPtr added;
    TokenPtr adder = hub.Subscribe(GameEvents::Reinforced, [&](const Scenario*) {
        if (!added)
            added = hub.Subscribe(GameEvents::Reinforced, Record("added"));
    });

    hub.Post(GameEvents::Reinforced, nullptr);
    // killer drops victim before its turn, so victim is skipped in the same round. The handler
    // that adder subscribes during the round has to wait for the next post.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer", "after"}));
    calls.clear();
    hub.Post(GameEvents::Reinforced, nullptr);
    // self is gone, killer resets an already empty pointer, and adder sees that added is set and
    // subscribes nothing more.
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "after", "added"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Events, HandlersReceiveTheEngine) {
    const Scenario* seen = nullptr;
    // Only an address to compare: the pointer is never dereferenced, so any distinct object will
    // do.
    const auto* engine = reinterpret_cast<const Scenario*>(&calls);
    TokenPtr token = hub.Subscribe(GameEvents::NewReplay, [&](const Scenario* s) { seen = s; });
    hub.Post(GameEvents::NewReplay, engine);
    EXPECT_EQ(seen, engine);
}

TEST_F(Events, KindOutOfRangeThrows) {
    for (int kind : {-1, static_cast<int>(GameEvents::KindCount), 99}) {
        // A try block instead of EXPECT_THROW, because the message text is compared as well as the
        // type.
        try {
            hub.Post(kind, nullptr);
            ADD_FAILURE() << kind;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid array<T, N> subscript");
        }
        EXPECT_THROW(hub.Subscribe(kind, Record("x")), std::out_of_range);
        EXPECT_THROW(hub.Remove(GameEvents::Token{kind, 0}), std::out_of_range);
    }
    EXPECT_STREQ(GameEvents::KindName(GameEvents::Withdrawn), "Withdrawn");
}

TEST_F(Events, TheProcessWideHubServesUnsubscribe) {
    GameEventsBase& global = GameEvents::Instance();
    EXPECT_EQ(&global, &GameEvents::Instance());
    TokenPtr token = global.Subscribe(GameEvents::Nudge, Record("nudge"));
    TokenPtr local = hub.Subscribe(GameEvents::Nudge, Record("local"));
    GameEvents::Unsubscribe(*local); // its own hub, not the process-wide one
    global.Post(GameEvents::Nudge, nullptr);
    hub.Post(GameEvents::Nudge, nullptr);
    // Had Unsubscribe gone to the process-wide hub, "local" would still be called here.
    EXPECT_EQ(calls, (std::vector<std::string>{"nudge"}));
    // release() hands ownership over, so the token is not ended a second time by its TokenPtr. A
    // null token is accepted too.
    ReleaseGameEventToken(token.release());
    ReleaseGameEventToken(nullptr);
    global.Post(GameEvents::Nudge, nullptr);
    EXPECT_EQ(calls.size(), 1u);
}
