// The sounds of game events: weapons and impacts, assaults and charges, bombs, mines, digging in,
// aircraft, interceptions, arrivals, movement and the background of weather and night. Nothing plays
// while the side to move acts faster than one step a second.
#include "ApplWindow.h"
#include "Control.h"
#include "Draw.h"
#include "GameFolders.h"
#include "GameSettings.h"
#include "Logging.h"
#include "UnitItem.h"

#include <string>

namespace {
constexpr int SlowestQuiet = 1024; // delays below this skip sounds, animations and reports

// "<stem><variant>.wav".
std::string Numbered(const char* stem, int variant) {
    // Numbered("Dig", 2) gives "Dig2.wav".
    return stem + std::to_string(variant) + ".wav";
}

// "<class><kind><variant>.wav".
std::string ClassNumbered(int soundClass, const char* kind, int variant) {
    // ClassNumbered(3, "Weapon", 2) gives "3Weapon2.wav".
    return std::to_string(soundClass) + kind + std::to_string(variant) + ".wav";
}
} // namespace

void ApplWindow::AirSound(const Counter& unit) {
    TRACE_OP(1, "ApplWindow::AirSound");
    if (DelayOfSideToMove() < SlowestQuiet || !unit.unit)
        return;
    const bool jet = (unit.unit->flags & 0x40) != 0;
    const int type = unit.unit->type;
    // Types 17 and 18 sound as bombers and 19 as reconnaissance; every other type gets the fighter
    // sound, since nothing here checks that the unit is an aircraft. Flag 0x40 picks the jet
    // version of each.
    const char* name = type == 17 || type == 18 ? (jet ? "JetBomber.wav" : "Bomber.wav")
                       : type == 19             ? (jet ? "JetAirRecon.wav" : "AirRecon.wav")
                                                : (jet ? "JetFighter.wav" : "Fighter.wav");
    PlaySoundFile(name);
}

void ApplWindow::AnimateFire(const Counter& unit, int x, int y, int targetX, int targetY) {
    TRACE_OP(1, "ApplWindow::AnimateFire");
    // The window and the 2D view are brought up to date before the delay test, so the map is
    // current even when the shot itself is skipped.
    repaint();
    view_->Refresh2D();
    if (DelayOfSideToMove() < SlowestQuiet)
        return;
    // Weapon class 9 is used whatever the unit is, and no impact sound follows, unlike in
    // FireEffects.
    WeaponSound(9, true);
    FireOrPause(unit, x, y, targetX, targetY);
}

void ApplWindow::AnimateFireAt(int x, int y, int position, int targetX, int targetY) {
    TRACE_OP(1, "ApplWindow::AnimateFireAt");
    // A position with no counter gives null, and then nothing is drawn or played.
    if (const Counter* unit = StackCounter(x, y, position))
        AnimateFire(*unit, x, y, targetX, targetY);
}

void ApplWindow::AssaultEffects(int x, int y, bool charge) {
    TRACE_OP(1, "ApplWindow::AssaultEffects");
    if (DelayOfSideToMove() < SlowestQuiet)
        return;
    // The sound plays in both views; the animation that follows it belongs to the 3D view alone.
    AssaultSound(x, y, charge);
    if (view_->Is3D())
        view_->AnimateAssault(engine_->side, x, y);
}

void ApplWindow::AssaultSound(int, int, bool charge) {
    TRACE_OP(1, "ApplWindow::AssaultSound");
    // A charge without charge sounds falls back to the assault sounds, and with neither the method
    // is silent. Counts are tested first so that a variant is asked for only where one exists.
    if (charge && sounds_->Count(SoundsDat::Charge) > 0)
        PlaySoundFile(Numbered("charge", sounds_->Variant(SoundsDat::Charge)).c_str());
    else if (sounds_->Count(SoundsDat::Assault) > 0)
        PlaySoundFile(Numbered("assault", sounds_->Variant(SoundsDat::Assault)).c_str());
}

void ApplWindow::BombEffects(int x, int y, bool carpet) {
    TRACE_OP(1, "ApplWindow::BombEffects");
    if (DelayOfSideToMove() < SlowestQuiet)
        return;
    PlaySoundFile(carpet ? "Carpet.wav" : "Bomb.wav");
    if (view_->Is3D())
        view_->AnimateBombing(engine_->side, x, y);
}

int ApplWindow::DelayOfSideToMove() const {
    return Delay(engine_->side);
}

void ApplWindow::DigSound(int x, int y, const int* units, int count) {
    TRACE_OP(1, "ApplWindow::DigSound");
    // The order matters: the hex is known to be on the map before the engine is asked about
    // digging there.
    if (DelayOfSideToMove() < SlowestQuiet || !engine_->OnMap(x, y) ||
        !engine_->FirstDigging(x, y, units, count))
        return;
    // Without numbered variants the plain "Dig.wav" is used, so digging still has a sound.
    if (sounds_->Count(SoundsDat::Dig) > 0)
        PlaySoundFile(Numbered("Dig", sounds_->Variant(SoundsDat::Dig)).c_str());
    else
        PlaySoundFile("Dig.wav");
}

void ApplWindow::FireEffects(const Counter& firer, int firerX, int firerY, int targetX, int targetY) {
    TRACE_OP(4, "ApplWindow::FireEffects");
    repaint();
    view_->Refresh2D();
    if (DelayOfSideToMove() < SlowestQuiet)
        return;
    // The shot runs in order: weapon sound, then animation or wait, then impact sound. All three
    // are skipped when a special weapon is chosen and the firer has a bit of 0x1c set in flags2;
    // the AnimateFiring call below still runs.
    if (specialWeapon == 0 || (firer.flags2 & 0x1c) == 0) {
        const int weaponClass = WeaponClass(firer);
        WeaponSound(weaponClass, true);
        FireOrPause(firer, firerX, firerY, targetX, targetY);
        WeaponSound(weaponClass, false);
    }
    view_->AnimateFiring(engine_->side, firer, targetX, targetY);
}

void ApplWindow::FireEffectsAt(int x, int y, int position, int targetX, int targetY) {
    TRACE_OP(4, "ApplWindow::FireEffectsAt");
    if (const Counter* unit = StackCounter(x, y, position))
        FireEffects(*unit, x, y, targetX, targetY);
}

// Without sounds a 2D view only waits the delay out; otherwise the view animates the shot.
void ApplWindow::FireOrPause(const Counter& firer, int firerX, int firerY, int targetX, int targetY) {
    if (!GameSettings::Instance().sound.Get() && !view_->Is3D())
        PauseWait(DelayOfSideToMove());
    else
        view_->AnimateFire(firer, firerX, firerY, targetX, targetY);
}

void ApplWindow::InterceptSound(bool fighters) {
    TRACE_OP(1, "ApplWindow::InterceptSound");
    if (DelayOfSideToMove() >= SlowestQuiet)
        PlaySoundFile(fighters ? "Interception.wav" : "SAM.wav");
}

// Looks through the whole stack of each neighbouring hex, not just its top counter, and stops at
// the first counter that has work flag 1 and is in travel mode. The hex itself is not searched.
bool ApplWindow::IsCharge(int x, int y) const {
    TRACE_OP(1, "ApplWindow::IsCharge");
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (!engine_->Adjacent(d, x, y, nx, ny))
            continue;
        for (const ListNode<Counter>* node = engine_->stacks(nx, ny).head; node; node = node->next)
            if ((node->value.workFlags & 0x1) != 0 && Count::InTravelMode(node->value))
                return true;
    }
    return false;
}

void ApplWindow::MineAttack(int x, int y, int direction) {
    TRACE_OP(1, "ApplWindow::MineAttack");
    // Direction 64 needs mines in the hex to go on; with another direction the attack is shown
    // even where the hex has none.
    if (!engine_->OnMap(x, y) || (!engine_->HexFlag(x, y, HexAnyMines) && direction == 64))
        return;
    if (DelayOfSideToMove() < SlowestQuiet)
        return;
    MineSound();
    // The sound has played by now; the explosion is drawn only in 3D and only when the units of
    // the hex are known.
    if (view_->Is3D() && engine_->HexUnitsKnown(x, y))
        view_->AnimateExplosion(engine_->side, x, y, direction);
}

void ApplWindow::MineSound() {
    TRACE_OP(1, "ApplWindow::MineSound");
    // Tested again here because the method can also be called without MineAttack.
    if (DelayOfSideToMove() < SlowestQuiet)
        return;
    if (sounds_->Count(SoundsDat::Mine) > 0)
        PlaySoundFile(Numbered("Mine", sounds_->Variant(SoundsDat::Mine)).c_str());
    else
        PlaySoundFile("Mine.wav");
}

void ApplWindow::MovementSound(int, int, const Counter& unit) {
    TRACE_OP(1, "ApplWindow::MovementSound");
    // This test uses the delay of the moving unit's side, while PlaySoundFile tests the side to
    // move, so both must be slow enough for a sound.
    if (!GameSettings::Instance().movement.Get() || Delay(unit.Side()) < SlowestQuiet || !unit.unit)
        return;
    const int mobility = unit.unit->mobility;
    const bool snowy = engine_->condition == ConditionSnow || engine_->condition == ConditionFrozen;
    int movementClass = mobility;
    bool footTest = true;
    // The class starts as the unit's mobility. Mobility 13 with flag 0x40 becomes 11, and mobility
    // 1 outside snow and frost becomes 0; both skip the foot test. In snow, mobility 1 stays 1
    // unless the unit moves on foot.
    if (mobility == 13 && (unit.unit->flags & 0x40) != 0) {
        movementClass = 11;
        footTest = false;
    } else if (mobility == 1 && !snowy) {
        movementClass = 0;
        footTest = false;
    }
    if (footTest && Count::MovesOnFoot(unit))
        movementClass = 0;
    // Rail comes last because it overrides every choice above: a unit just set to class 0 still
    // sounds as class 10 when it goes by rail.
    if ((unit.flags & CounterRail) != 0)
        movementClass = 10;
    // A class equal to the last one is silent, so the steps of one move do not restart the same
    // sound. The range test keeps the index below within the movement kinds.
    if (movementClass == lastMovementClass_ || movementClass < 0 ||
        movementClass >= SoundsDat::MovementClasses)
        return;
    // Remembered before the sounds are counted, so a class without sounds also replaces the last
    // one.
    lastMovementClass_ = movementClass;
    SetTimer(MovementSoundTimer, MovementSoundMemory);
    const int kind = SoundsDat::FirstMovement + movementClass;
    if (sounds_->Count(kind) > 0) {
        // The file name takes the class and not the kind: class 10 with variant 2 plays
        // "10Movement2.wav". The id is 0 when PlaySoundFile stayed silent.
        const int played =
            PlaySoundFile(ClassNumbered(movementClass, "Movement", sounds_->Variant(kind)).c_str());
        movementPlayId_ = played;
    }
}

void ApplWindow::MovementSoundAt(int x, int y, const int* units, int count) {
    TRACE_OP(1, "ApplWindow::MovementSoundAt");
    if (!engine_->OnMap(x, y))
        return;
    // With no fitting unit among those given, the engine returns null and nothing plays.
    if (const Counter* unit = engine_->TopMobilityUnit(x, y, units, count))
        MovementSound(x, y, *unit);
}

void ApplWindow::PlayBackground(bool general) {
    TRACE_OP(1, "ApplWindow::PlayBackground");
    const bool snowy = engine_->condition == ConditionSnow || engine_->condition == ConditionFrozen;
    std::string name;
    // A storm outside snow and frost prefers rain and uses sand only when there are no rain
    // sounds; in snow or frost only the snow sounds fit.
    if (engine_->StormInForce()) {
        if (sounds_->Count(SoundsDat::Rain) > 0 && !snowy)
            name = Numbered("rain", sounds_->Variant(SoundsDat::Rain));
        else if (sounds_->Count(SoundsDat::Sand) > 0 && !snowy)
            name = Numbered("sand", sounds_->Variant(SoundsDat::Sand));
        else if (sounds_->Count(SoundsDat::Snow) > 0 && snowy)
            name = Numbered("snow", sounds_->Variant(SoundsDat::Snow));
    }
    // Reached without a storm, or in one that has no fitting sound. Night goes before the general
    // background, which plays only if the caller asks for it. If no name is found, a background
    // already running goes on, because only PlayBackgroundFile stops it.
    if (name.empty()) {
        if (!engine_->IsDayTurn() && sounds_->Count(SoundsDat::Night) > 0)
            name = Numbered("night", sounds_->Variant(SoundsDat::Night));
        else if (general && sounds_->Count(SoundsDat::Background) > 0)
            name = Numbered("backg", sounds_->Variant(SoundsDat::Background));
    }
    if (!name.empty())
        PlayBackgroundFile(name.c_str());
}

void ApplWindow::PlayBackgroundFile(const char* name) {
    TRACE_OP(1, "ApplWindow::PlayBackgroundFile");
    if (!GameSettings::Instance().background.Get())
        return;
    // Stops the old sound first, since its id is about to be overwritten and could not be stopped
    // afterwards.
    StopBackground();
    std::string path;
    JoinPath(path, backgroundFolder_, name);
    // The signal tells listeners that the sound has ended. This call goes round PlaySoundFile, so
    // the background depends on its own setting and not on the sound setting or the delay.
    backgroundPlayId_ = services_.player->Play(path, [this]() { emit backgroundEnded(); });
}

int ApplWindow::PlaySoundFile(const char* name) {
    TRACE_OP(1, "ApplWindow::PlaySoundFile");
    // Repeats the delay test for all callers; their own earlier tests also spare them the
    // animation. The result 0 means that nothing was started.
    if (!GameSettings::Instance().sound.Get() || DelayOfSideToMove() < SlowestQuiet)
        return 0;
    std::string path;
    JoinPath(path, soundsFolder_, name);
    return services_.player->Play(path, nullptr);
}

void ApplWindow::ReinforcementSound(const Reinforce& arrival) {
    TRACE_OP(1, "ApplWindow::ReinforcementSound");
    if (DelayOfSideToMove() < SlowestQuiet)
        return;
    const uint32_t flags = arrival.flags;
    // The lowest set bit decides: flags of 5 (1 and 4) play "Airborne.wav". An arrival with none
    // of the four bits is silent.
    const char* name = (flags & 1) != 0   ? "Airborne.wav"
                       : (flags & 2) != 0 ? "Glider.wav"
                       : (flags & 4) != 0 ? "Amphibious.wav"
                       : (flags & 8) != 0 ? "Helicopter.wav"
                                          : nullptr;
    if (name)
        PlaySoundFile(name);
}

void ApplWindow::StopBackground() {
    TRACE_OP(1, "ApplWindow::StopBackground");
    // An id of 0 means no sound to stop, so a second call does nothing.
    if (backgroundPlayId_ != 0)
        services_.player->Stop(backgroundPlayId_);
    backgroundPlayId_ = 0;
}

void ApplWindow::StopVictorySound() {
    TRACE_OP(1, "ApplWindow::StopVictorySound");
    if (victoryPlayId_ != 0)
        services_.player->Stop(victoryPlayId_);
    victoryPlayId_ = 0;
}

int ApplWindow::WeaponClass(const Counter& unit) {
    TRACE_OP(2, "ApplWindow::WeaponClass");
    const UnitItem* item = unit.unit;
    if (!item)
        return -1;
    // The first match wins, so the order counts: a type 8 unit with mobility 7 is class 13 even if
    // its hard attack is the greater. The two flags come next, the second only in WWI, and last
    // the unit's own type. A counter without a unit gives -1, which WeaponSound rejects.
    if (item->type == 8 && item->mobility == 7)
        return 13;
    if (item->type == 8 && item->hardAttack > item->softAttack)
        return 6;
    if ((item->flags & 0x4000) != 0)
        return 26;
    if (IsWWI() && (item->flags & 0x8000) != 0)
        return 27;
    return item->type;
}

void ApplWindow::WeaponSound(int weaponClass, bool firing) {
    TRACE_OP(1, "ApplWindow::WeaponSound");
    const int kind = SoundsDat::FirstWeapon + weaponClass;
    // The class range is tested before the count, so an index outside the weapon kinds is never
    // looked up.
    if (DelayOfSideToMove() < SlowestQuiet || weaponClass < 0 || weaponClass >= SoundsDat::WeaponClasses ||
        sounds_->Count(kind) <= 0)
        return;
    // A special weapon changes only the impact: 1 and 2 sound chemical, 3 nuclear, while the
    // firing sound stays that of the class. The special impacts also need the class to have
    // sounds, because of the test above.
    if (firing)
        PlaySoundFile(ClassNumbered(weaponClass, "Weapon", sounds_->Variant(kind)).c_str());
    else if (specialWeapon == 1 || specialWeapon == 2)
        PlaySoundFile("Chemical.wav");
    else if (specialWeapon == 3)
        PlaySoundFile("Nuclear.wav");
    else
        PlaySoundFile(ClassNumbered(weaponClass, "Explosion", sounds_->Variant(kind)).c_str());
}
