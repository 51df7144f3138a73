// app/autopilot.h — plays the game as a person would, through pointer events at screen
// positions only: it finds a control by its object path and taps the middle of its rectangle,
// holds the fire area on the right half (lifting it now and then, as a handgun fires once per
// press) and drags the stick on the left half. It looks at the world to decide, as a player
// looks at the screen, and never calls the game.
//
// In a battle it steers towards the pickups, gun boxes and cars ahead and otherwise back to
// the road's middle, fires the rocket button when zombies crowd, and follows the first
// battle's hints once they have been on screen a moment (a tap on the right half, a short drag
// on the left). On the main menu it takes the bonus gun, claims the daily rewards, spends its
// coins upgrading its gun in the armory (and follows the armory tutorial), then presses Play.
//
// One battle (the default): the run is over a few seconds after the battle is won or lost.
// A campaign (SetCampaign): on the result screen it revives after a death, takes the double
// reward after a win and presses Next Mission, reporting each finished battle, until the
// campaign's last level is won; challenge offers are declined, so the levels come in order.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {
class Player;
}

namespace app {

class Autopilot {
public:
    // A control's slash path from the scene's root: spelled in the code (a literal, which stays
    // where it is for the whole run and is told by its address), or built as the game runs.
    struct Path {
        Path(const char* literal) : text(literal), spelled(true) {}
        Path(const std::string& built) : text(built), spelled(false) {}
        std::string_view text;
        bool spelled;
    };

    // Plays on through the levels until `lastLevel` is won; `onBattle` hears of each won battle
    // (level, result, kills, stars, coins earned, coin_total, hp_left, revives, frames,
    // sim_seconds, wall_seconds).
    void SetCampaign(int lastLevel, std::function<void(const nlohmann::json&)> onBattle);
    // Plays what the command line asks for: the campaign of --levels, each battle won printed
    // on standard output as a JSON line, or else one battle.
    void SetUp(const Options& options);
    // The frames an autoplayed run may take before it stops unfinished: --frames when given,
    // else half an hour of game time for each battle it is to play.
    static long long FrameLimit(const Options& options);
    // Injects this frame's pointer events; call before the frame runs.
    void BeforeFrame(engine::World& world);
    // One battle: it is over and has been shown a few seconds. A campaign: its last level won.
    bool Finished(engine::World& world);
    int Revives() const { return revivesTotal; }
    int BattlesWon() const { return battlesWon; }

private:
    // This frame's look at the screen and the moves it makes.
    void Look(engine::World& world, glm::vec2 screen);
    void Fire(engine::World& world, glm::vec2 screen);
    void Steer(engine::World& world, glm::vec2 screen);
    // Follows a hint on screen; true while it has the stick finger.
    bool FollowHint(engine::World& world, glm::vec2 screen);
    void LiftStick(engine::World& world);
    void LiftAll(engine::World& world);
    // The screens above a battle; true while one of them has the fingers.
    bool Screens(engine::World& world);
    bool MainMenu(engine::World& world);
    bool ResultScreen(engine::World& world);
    // Taps the control at `path` when it is shown and the last tap has played out; true if shown.
    bool TapIfShown(engine::World& world, Path path);
    // The object at a path, as a player's eye finds it: the screens under the canvas are
    // looked for there, without a walk over the level's many objects each time, and a
    // control once found is kept (see Sighting) rather than searched for again each frame.
    engine::SceneObject* Lookup(engine::World& world, Path path) { return Lookup(world, path.text, path.spelled); }
    engine::SceneObject* Lookup(engine::World& world, std::string_view path, bool spelled);
    // The battle's "Player" rig, kept while it lasts; nullptr outside a battle.
    engine::SceneObject* Rig(engine::World& world);
    bool Shown(engine::World& world, Path path);
    int NumberIn(engine::World& world, Path path);
    void FireRocket(engine::World& world);
    // Where the nearest live zombie standing in the rig's way ahead is across the road, if any
    // (the car, when driven, goes through them).
    std::optional<float> BiterInTheWay(const glm::vec3& at) const;
    // Where the pickups and cars of the battle are, looked up once a battle: they stand where
    // the level put them until taken.
    void LookAround(engine::World& world, engine::SceneObject& rig);
    void ReportBattle(engine::World& world);

    long long frame = 0;
    bool fireHeld = false;
    bool stickHeld = false;
    glm::vec2 stickAt{0};
    int overFrames = -1;  // frames since the battle ended; -1 while it runs
    int hintFrames = 0;   // frames the present hint has been on screen
    int gestureFrame = -1;  // frame of the hint's gesture under way; -1 when none
    int tapCooldown = 0;    // frames until the next tap
    bool tapDown = false;   // a tap's finger is down (it lifts the next frame)
    glm::vec2 tapAt{0};
    int menuFrames = 0;     // frames the main menu has been up
    bool visitedMissions = false, visitedArmory = false;
    int upgradeTaps = 0;
    std::vector<engine::Ref<engine::Transform>> targets;  // pickups and cars ahead
    engine::Ref<engine::SceneObject> lookedFor;  // the rig the targets were found for
    engine::Ref<engine::SceneObject> canvas;     // the scene's root "Canvas", once found
    // What a path under the canvas led to when last looked for, kept while it can be trusted:
    // a control while it lives and nothing above it is being destroyed; nothing found while the
    // object the search stopped at lives with the same children. Either is looked for again
    // once anything in a UI tree changes parent or order (SceneObject::UiHierarchyChanges).
    struct Sighting {
        engine::Ref<engine::SceneObject> found;
        engine::Ref<engine::SceneObject> stop;  // where a search that found nothing ended
        size_t stopChildren = 0;
        engine::Ref<engine::SceneObject> stopLast;  // its last child then
        uint64_t uiChanges = 0;
    };
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    // By the literal's address. A look asks for the same controls in much the same order every
    // frame, so the one after the last asked for is tried first.
    struct SpelledPath {
        const char* text;
        bool underCanvas;
    };
    std::vector<SpelledPath> spelledPaths;
    std::vector<Sighting> spelledSightings;
    size_t nextSpelled = 0;
    std::unordered_map<std::string, Sighting, PathHash, std::equal_to<>> builtSightings;
    bool lookingAround = false;
    bool rigSoughtInLook = false;  // the rig was searched for during this look
    engine::Ref<engine::SceneObject> rigFound;   // the battle's "Player", once found
    engine::Ref<game::Player> rigPlayer;         // and its player component

    // The campaign.
    bool campaign = false;
    int lastLevel = 0;
    std::function<void(const nlohmann::json&)> onBattle;
    bool campaignOver = false;
    bool reported = false;  // the result screen on show has been reported
    bool reportWaiting = false;
    int revives = 0, revivesTotal = 0, battlesWon = 0;
    long long battleStartFrame = 0;
    double battleStartSim = 0;
    std::chrono::steady_clock::time_point battleStartWall = std::chrono::steady_clock::now();
};

}  // namespace app
