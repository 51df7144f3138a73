// bench/battle_run.h — level 20's battle at its busiest, set up for measuring its frames: the
// native benchmarks (battle_bench.cpp) and the browser build's benchmark page (web/bench.cpp)
// play the same battle through this class.
//
// The busy battle: scene "20" loaded with a save in a temporary folder, the tutorial done and
// the drop from the sky already seen, the main menu's Play pressed by a tap on its rectangle.
// The test screen's tuning overrides (saved, as the main menu reloads them) give every zombie
// a billion hit points and a birth range of a kilometre, so the battle's first creation pass
// makes every zombie of the level's table and gunfire never brings one down; the rig is
// invincible. A gun box's SMG is handed over with a reserve that never runs out, and the fire
// finger is held and lifted as the autopilot does (a machine gun stops at each reload until it
// is pressed again): a tracer and a blood burst every shot, a reload every thirty, the HUD
// counting them. The rig is held at the 170 m mark, where the level's thickest crowd waits
// within its guns' reach: it walks every physics step and the bench puts it back, so the road
// ahead stays the same from frame to frame. The runners gather before it, the walkers keep
// coming down the road and the patrols keep walking. What still changes: a head shot kills
// whatever its hit points (3 % of the SMG's hits), so a few zombies fall during a run; the
// counters "zombies_alive" (at the end) and "zombies_killed" (while measured) show how many.
//
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/renderer.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"

namespace game {
class Player;
}

namespace bench {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int BusyLevel = 20;
// Frames of the busy battle before its logic is measured.
constexpr int WarmFrames = 600;

// Zombies of the battle with hit points left.
int ZombiesAlive();

// A battle scene with its save store, set up as a player who has played a while would have it.
class BattleRun {
public:
    // `renderer` goes into the world before the scene is loaded: the null one, or the GL one.
    BattleRun(int level, std::unique_ptr<engine::Renderer> renderer);
    ~BattleRun();
    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;

    engine::World& World() { return world; }
    int Shots() const;
    const std::string& Error() const { return error; }

    // Presses the main menu's Play as a finger would; false (and Error says why) when the
    // battle has not started within ten seconds.
    bool PressPlay();
    // The busy battle described at the top of this file; false (and Error says why) if it
    // could not be reached.
    bool MakeBusy();
    // One frame of the busy battle: the fire finger's cycle, the rig put back, the frame run.
    void BusyFrame();

private:
    void HoldRig();

    std::filesystem::path dataDir;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    engine::World world{BusyLevel};
    engine::SceneManager scenes{world, assets, templates};
    std::string error;
    game::Player* rig = nullptr;
    glm::vec2 tapAt{0};
    long long fireFrame = 0;
};

}  // namespace bench
