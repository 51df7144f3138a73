/*
 * Holds the table that ties each clip's name to its kind, peak level and building function, and
 * turns one entry into the bytes of a WAV file. Rendering seeds a generator from the name, runs
 * the recipe to get a raw buffer, then finishes and encodes it as the kind demands. The table is
 * constant and each render has its own generator, so clips can be rendered in any order.
 */
#include "clips.h"

#include <stdexcept>
#include <string>

#include "finish.h"
#include "recipes.h"
#include "wav_file.h"

namespace synth {

const std::vector<ClipRecipe>& AllClips() {
    using namespace recipes;
    // Built on the first call and kept until the program ends, so references to entries stay
    // valid. The string is the name the game loads and also the seed, so renaming a clip changes
    // its random details too; it may differ in case from its function, as "RPG" and Rpg do.
    static const std::vector<ClipRecipe> clips = {
        {"Handgun", ClipKind::OneShot, -1.0, Handgun},
        // Rifles play this and "AssaultRifle" together on every round, and their peaks coincide:
        // the pair sums to about -1.2 dBFS.
        {"MachineGun", ClipKind::OneShot, -6.0, MachineGun},
        {"Shotgun", ClipKind::OneShot, -1.0, Shotgun},
        {"ZombieDeath", ClipKind::OneShot, -3.0, ZombieDeath},
        {"PlayerFootstep", ClipKind::OneShot, -15.0, PlayerFootstep},
        {"DriveCar", ClipKind::Loop, -8.0, DriveCar},
        {"CarStarted", ClipKind::OneShot, -2.0, CarStarted},
        {"Revolver1", ClipKind::OneShot, -1.0, Revolver1},
        {"AssaultRifle", ClipKind::OneShot, -8.0, AssaultRifle},
        {"RPG", ClipKind::OneShot, -1.0, Rpg},
        {"CarHit", ClipKind::OneShot, -3.0, CarHit},
        {"Bomb", ClipKind::OneShot, -1.0, Bomb},
        {"BulletSupply", ClipKind::OneShot, -4.0, BulletSupply},
        {"Buff", ClipKind::OneShot, -4.0, Buff},
        {"ZombieBite", ClipKind::OneShot, -3.0, ZombieBite},
        {"ZombieTear", ClipKind::OneShot, -3.0, ZombieTear},
        {"Heartbeat", ClipKind::Loop, -6.0, Heartbeat},
        {"AssaultRifleReload", ClipKind::OneShot, -5.0, AssaultRifleReload},
        {"AssaultRifle3Reload", ClipKind::OneShot, -5.0, AssaultRifle3Reload},
        {"HandgunReload", ClipKind::OneShot, -5.0, HandgunReload},
        {"Revolver1Reload", ClipKind::OneShot, -5.0, Revolver1Reload},
        {"SawnOffShotgunReload", ClipKind::OneShot, -5.0, SawnOffShotgunReload},
        {"SMG2Reload", ClipKind::OneShot, -5.0, Smg2Reload},
        {"SMG5Reload", ClipKind::OneShot, -5.0, Smg5Reload},
        {"RPGReload", ClipKind::OneShot, -5.0, RpgReload},
        {"ShotgunOpen", ClipKind::OneShot, -5.0, ShotgunOpen},
        {"ShotgunInsert", ClipKind::OneShot, -5.0, ShotgunInsert},
        {"ShotgunClose", ClipKind::OneShot, -5.0, ShotgunClose},
        {"Dagger", ClipKind::OneShot, -6.0, Dagger},
        {"DaggerShow", ClipKind::OneShot, -6.0, DaggerShow},
        {"button", ClipKind::OneShot, -9.0, Button},
        // Music sits under everything: the loudest effect stays on top of it.
        {"MenuTheme", ClipKind::Music, -9.0, MenuTheme},
        {"BattleLoop", ClipKind::Music, -8.0, BattleLoop},
        // Played over "BattleLoop" in step; the pair peaks near -4.
        {"BattleRise", ClipKind::Music, -11.0, BattleRise},
    };
    return clips;
}

std::vector<std::uint8_t> RenderWav(const ClipRecipe& clip) {
    Rng rng(SeedFromName(clip.name));
    try {
        Buffer raw = clip.build(rng);
        // Music leaves early because it has its own encoder and its own rate, kMusicRate; the
        // other two kinds share 16-bit samples at kSampleRate.
        if (clip.kind == ClipKind::Music) {
            return EncodeImaAdpcmWav(FinishMusic(std::move(raw), clip.peakDecibels), kMusicRate);
        }
        // Only the chosen branch runs, so raw is moved from once. A loop needs its own finisher
        // because the fades of a one-shot would be heard as a dip at every repeat.
        const std::vector<std::int16_t> samples = clip.kind == ClipKind::Loop
                                                      ? FinishLoop(std::move(raw), clip.peakDecibels)
                                                      : FinishOneShot(std::move(raw), clip.peakDecibels);
        return EncodeWav(samples, kSampleRate);
    } catch (const std::exception& error) {
        // Puts the clip's name before the message, as in "Bomb: ...", so a failure in a batch can
        // be traced. The original exception type is lost: callers see std::runtime_error.
        throw std::runtime_error(std::string(clip.name) + ": " + error.what());
    }
}

}  // namespace synth
