#pragma once
// The demo title around a test: its home folder, era, nation sides and map key, put back afterwards;
// its scenario's text; and its battle played headless with seeded draws.
#include "BaseTestSupport.h"
#include "HeadlessAI.h"
#include "Misc.h"
#include "Random.h"

#include <filesystem>
#include <optional>
#include <string>

namespace demo_test {

inline const std::filesystem::path DemoHome = QX_DEMO_DATA;

class DemoTitleFixture : public base_test::QuietFixture {
protected:
    void SetUp() override {
        QuietFixture::SetUp();
        savedHome_ = qx::_GameHomeDirectory();
        qx::SetGameHomeDirectory(DemoHome.string());
        const TitleRow& title = TitleTableRow(0);
        SetTitleEra(title.era);
        SetNationSide(title.switchableSide);
        SetMapKeyString(title.displayTitle);
    }
    void TearDown() override {
        qx::SetFreshSeedSource(nullptr);
        SetMapKeyString("");
        SetNationSide(0);
        SetTitleEra(0);
        qx::SetGameHomeDirectory(savedHome_);
        QuietFixture::TearDown();
    }

    // The scenario data, without the author and description lines kept after its terminating line.
    static std::string ScenarioText() {
        const std::string text = base_test::ReadText((DemoHome / "Scenarios" / "Valcresse.scn").string());
        return text.substr(0, text.rfind("\n0\n") + 3);
    }

    // The demo battle for the turns with both sides under the A/I, with or without its fog of war, under
    // the optional rules given or else the scenario's own: the global draws from the seed, each fresh
    // generator from the seed in steps of 7919.
    static test_support::HeadlessRecord PlayHeadless(unsigned seed, int turns, bool fog = false,
                                                     std::optional<unsigned> rules = std::nullopt) {
        SetRandomSeed(seed);
        qx::SetFreshSeedSource([fresh = seed]() mutable { return fresh += 7919; });
        test_support::HeadlessRun run;
        run.turns = turns;
        run.fog[0] = run.fog[1] = fog;
        run.rules = rules;
        return test_support::PlayHeadless(ScenarioText(), run);
    }

private:
    std::string savedHome_;
};

} // namespace demo_test
