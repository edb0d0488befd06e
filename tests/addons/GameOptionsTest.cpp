/*
 * Checks typed options, the registry that loads, saves and resets them, and the profile store the
 * values are kept in. Setting an option first asks its accept predicate, then stores the value and
 * tells the listener the previous value, the current one and whether this is its first call. The
 * fixture installs an in-memory store around each test, and Listen turns notifications into
 * tuples, so one list shows the order across several options. The last test works on the store
 * directly, without the fixture.
 */
#include "GameOptions.h"

#include "AddonsTestSupport.h"
#include "Profile.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using GameOptions::GameOptionsImpl;
using GameOptions::TypedOption;

namespace {

// The numbers are spelled out because the tests compare them as plain integers, both in the
// recorded calls and in the profile.
enum ZoomLevel { ZoomSmall = 0, ZoomNormal = 1, ZoomLarge = 2 };

using Call = std::tuple<int, int, bool>; // previous, current, first

class Options : public addons_test::LoggingFixture {
protected:
    void SetUp() override {
        LoggingFixture::SetUp();
        qx::SetProfileStore(&store);
    }
    void TearDown() override {
        // Uninstalled before the fixture's store is destroyed, so the profile is not left pointing
        // at a dead object.
        qx::SetProfileStore(nullptr);
        LoggingFixture::TearDown();
    }
    // Casting to int lets enum, bool and int options share one list: a zoom going from normal to
    // large is recorded as {1, 2, ...}.
    template <class T> void Listen(TypedOption<T>& option) {
        option.listener = [this](T previous, T current, bool first) {
            calls.emplace_back(static_cast<int>(previous), static_cast<int>(current), first);
        };
    }

    qx::MemoryProfileStore store;
    std::vector<Call> calls;
};

} // namespace

TEST_F(Options, OnlyTheFirstNotificationSaysFirst) {
    TypedOption<int> size("CursorSize", 1);
    Listen(size);
    EXPECT_TRUE(size.Set(2));
    EXPECT_TRUE(size.Set(2)); // the same value still notifies
    EXPECT_EQ(calls, (std::vector<Call>{{1, 2, true}, {2, 2, false}}));
    EXPECT_EQ(size.Get(), 2);
    // The second Set moved 2 into the previous value as well, so the original 1 is gone.
    EXPECT_EQ(size.Previous(), 2);
}

TEST_F(Options, AFailingListenerIsLoggedAndTheChangeStays) {
    TypedOption<bool> contours("Contours", false);
    std::vector<bool> firsts;
    contours.listener = [&](bool, bool, bool first) {
        firsts.push_back(first);
        // Throws on the first call only, so the second Set can show which flag follows a failure.
        if (firsts.size() == 1)
            throw std::runtime_error("listener failed");
    };
    EXPECT_TRUE(contours.Set(true));
    EXPECT_TRUE(contours.Get());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error in callback for option Contours");
    EXPECT_TRUE(std::filesystem::exists(EngineLog()));
    EXPECT_FALSE(std::filesystem::exists(ErrorLog()));
    contours.Set(false);
    // The failed call still used up the "first" flag: the next one says false.
    EXPECT_EQ(firsts, (std::vector<bool>{true, false}));
}

TEST_F(Options, ListenerInstalledLaterStillGetsTheFirstCall) {
    TypedOption<int> highlight("HexHighlight", 0);
    highlight.Set(1); // nobody listens yet
    Listen(highlight);
    highlight.Set(2);
    // The unheard Set(1) changed the value, hence previous is 1, but did not use up the "first"
    // flag.
    EXPECT_EQ(calls, (std::vector<Call>{{1, 2, true}}));
}

TEST_F(Options, ARefusingPredicateChangesNothing) {
    TypedOption<ZoomLevel> zoom("Zoom", ZoomNormal);
    Listen(zoom);
    zoom.accept = [] { return false; };
    EXPECT_FALSE(zoom.Set(ZoomLarge));
    // The value is already the default, so only the empty call list below shows that Reset
    // notified nobody.
    zoom.Reset();
    EXPECT_EQ(zoom.Get(), ZoomNormal);
    EXPECT_TRUE(calls.empty());
    zoom.accept = [] { return true; };
    EXPECT_TRUE(zoom.Set(ZoomLarge));
    // The refused attempts left no trace in the previous value either.
    EXPECT_EQ(zoom.Previous(), ZoomNormal);
}

TEST_F(Options, ListenerMayReadItsOwnOptionWhileNotified) {
    TypedOption<int> level("Level", 0);
    int seen = -1;
    level.listener = [&](int, int, bool) { seen = level.Get(); };
    level.Set(4);
    // The value is stored before the listener runs; otherwise it would read the old 0.
    EXPECT_EQ(seen, 4);
}

TEST_F(Options, RegistryLoadsSavesAndResetsInOrder) {
    GameOptionsImpl<> registry;
    TypedOption<ZoomLevel> zoom("Zoom", ZoomNormal);
    TypedOption<bool> toolbar("ToolBar", true);
    TypedOption<int> cursor("CursorSize", 2);
    // The casts give the three different option types one common base pointer, which the braced
    // list needs to deduce its element type.
    for (GameOptions::SerializedOptionBase* option :
         {static_cast<GameOptions::SerializedOptionBase*>(&zoom),
          static_cast<GameOptions::SerializedOptionBase*>(&toolbar),
          static_cast<GameOptions::SerializedOptionBase*>(&cursor)})
        registry.Register(option);
    Listen(zoom);
    Listen(toolbar);
    Listen(cursor);
    store.SetInt("Options", "Zoom", ZoomLarge);
    store.SetInt("Options", "ToolBar", 0);

    registry.Load();
    // Load notifies in registration order and also where nothing changes: the cursor has no entry,
    // so it reports 2 to 2.
    EXPECT_EQ(calls, (std::vector<Call>{{1, 2, true}, {1, 0, true}, {2, 2, true}}));
    EXPECT_EQ(zoom.Get(), ZoomLarge);
    EXPECT_FALSE(toolbar.Get());
    EXPECT_EQ(cursor.Get(), 2); // no profile entry: the default

    cursor.Set(5);
    registry.Save();
    EXPECT_EQ(store.GetInt("Options", "Zoom", -1), 2);
    EXPECT_EQ(store.GetString("Options", "ToolBar", ""), "0");
    EXPECT_EQ(store.GetInt("Options", "CursorSize", -1), 5);

    // One option that refuses must not stop the others from being reset: the cursor keeps its 5
    // and sends no notification.
    cursor.accept = [] { return false; };
    calls.clear();
    registry.ResetAll();
    EXPECT_EQ(zoom.Get(), ZoomNormal);
    EXPECT_TRUE(toolbar.Get());
    EXPECT_EQ(cursor.Get(), 5);
    // The flags are false because Load already made the first call to each listener.
    EXPECT_EQ(calls, (std::vector<Call>{{2, 1, false}, {0, 1, false}}));
}

TEST_F(Options, RegistryHoldsAtMostItsCapacity) {
    GameOptionsImpl<> registry;
    std::vector<std::unique_ptr<TypedOption<int>>> options;
    // One more than the registry takes. Each option is allocated separately, so its address stays
    // valid while the vector grows. They share a name, which the registry does not refuse.
    for (int i = 0; i < 47; ++i)
        options.push_back(std::make_unique<TypedOption<int>>("Option", i));
    for (int i = 0; i < 46; ++i)
        EXPECT_TRUE(registry.Add(options[static_cast<size_t>(i)].get()));
    EXPECT_FALSE(registry.Add(options[46].get()));
    // Unlike Add, this gives no result to check, so the unchanged count shows that the option was
    // dropped.
    registry.Register(options[46].get());
    EXPECT_EQ(registry.Count(), 46);
}

TEST_F(Options, RegistryIsASingleton) {
    {
        GameOptionsImpl<> first;
        EXPECT_EQ(GameOptions::RegistryInstance(), &first);
        try {
            GameOptionsImpl<> second;
            ADD_FAILURE() << "a second registry was made";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "GameOptions is a singleton class");
        }
        // The failed construction must neither replace nor clear the pointer to the living
        // registry.
        EXPECT_EQ(GameOptions::RegistryInstance(), &first);
    }
    // Leaving the block destroyed the first registry, which clears the pointer and makes room for
    // another.
    EXPECT_EQ(GameOptions::RegistryInstance(), nullptr);
    GameOptionsImpl<> again;
    EXPECT_EQ(GameOptions::RegistryInstance(), &again);
}

TEST(Profile, MemoryStoreAndTheInstalledStore) {
    qx::MemoryProfileStore store;
    store.SetString("Install", "sounds", "Media");
    store.SetString("Options", "Broken", "12abc");
    store.SetInt("Options", "Zoom", -3);
    EXPECT_EQ(store.GetString("Install", "sounds", "x"), "Media");
    EXPECT_EQ(store.GetInt("Options", "Zoom", 0), -3);
    // Text with anything after the digits does not count as a number: "12abc" gives the default 7,
    // not 12.
    EXPECT_EQ(store.GetInt("Options", "Broken", 7), 7);
    EXPECT_EQ(store.GetInt("Options", "Missing", 8), 8);
    EXPECT_FALSE(store.Has("Nowhere", "x"));
    store.RemoveSection("Options");
    EXPECT_FALSE(store.Has("Options", "Zoom"));
    EXPECT_TRUE(store.Has("Install", "sounds"));

    qx::SetProfileStore(&store);
    EXPECT_EQ(&qx::Profile(), &store);
    // Null brings back a fallback store, the same object on each call. It must be done before the
    // local store goes out of scope.
    qx::SetProfileStore(nullptr);
    EXPECT_NE(&qx::Profile(), &store);
    EXPECT_EQ(&qx::Profile(), &qx::Profile());
}
