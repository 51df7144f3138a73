#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/player.h"
#include "game/world/base_zombie.h"
#include "game/world/buff.h"
#include "game/world/bullet_supply.h"
#include "game/world/car.h"
#include "game/world/pick_up_gun.h"
#include "game/world/rpg_bullet_supply.h"
#include "game/world/zombie_system.h"

namespace app {
namespace {

using engine::PointerEvent;

constexpr int FireFinger = 1;
constexpr int StickFinger = 0;
constexpr int TapFinger = 2;
// The fire finger stays down this many frames, then lifts for one.
constexpr int HoldFrames = 10;
// Steering starts past this far from where it wants to be and stops inside the smaller band.
constexpr float DriftStart = 0.6f;
constexpr float DriftStop = 0.2f;
// How far the stick is dragged, as a share of the screen's width, per metre off the goal.
constexpr float DragPerMetre = 0.02f;
constexpr float MaxDrag = 0.08f;
// A pickup is gone for when it is this far ahead at most, and within the lane.
constexpr float PickupAhead = 30;
constexpr float LaneHalfWidth = 4;
// A zombie standing in the way this close ahead, and this close to the side, is stepped
// around: the rig aims for a point this far to its other side (and keeps off the verge).
constexpr float BiterAhead = 6;
constexpr float BiterSide = 1.5f;
constexpr float SidestepBy = 2.5f;
constexpr float VergeX = 3;
// The rocket goes when this many zombies stand within RocketReach ahead.
constexpr int RocketCrowd = 2;
constexpr float RocketReach = 25;
// Frames the result is left on screen before a one-battle run ends.
constexpr int AfterFrames = 180;
// Game time after which an autoplayed battle that never ends is given up.
constexpr double BattleSecondsLimit = 30 * 60;
constexpr int SummaryCheckFrames = 15;
// A hint is followed once it has been on screen this long (it takes no gesture at first).
constexpr int HintReadFrames = 50;
// The move hint's drag: this many frames, this far each (screen pixels).
constexpr int DragFrames = 6;
constexpr float DragStepPixels = 12;
// Frames between two taps on the screens: a button's press effect plays before its action.
constexpr int TapGapFrames = 30;
// Frames a menu is looked at before anything is pressed.
constexpr int MenuReadFrames = 40;
constexpr int UpgradeTapsPerVisit = 3;
// Frames for the result screen's coins to count up (half a second) before they are read.
constexpr int CoinsSettleFrames = 45;
constexpr const char* ShootHint = "Canvas/GamePanel/Shoot";
constexpr const char* MoveHint = "Canvas/GamePanel/Move";

// Where a UI object is on the screen: the middle of its rectangle.
glm::vec2 CentreOf(engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return object.GetTransform().Position();
    auto corners = rect->WorldCorners();
    return glm::vec2(corners[0] + corners[2]) / 2.0f;
}

}  // namespace

engine::SceneObject* Autopilot::Lookup(engine::World& world, std::string_view path, bool spelled) {
    constexpr std::string_view under = "Canvas/";
    // A literal's own text is read once, when first asked for: it lies far from anything else a
    // frame has touched.
    size_t i = nextSpelled;
    if (spelled) {
        if (i >= spelledPaths.size() || spelledPaths[i].text != path.data()) {
            i = static_cast<size_t>(std::find_if(spelledPaths.begin(), spelledPaths.end(),
                                                 [&](const SpelledPath& p) { return p.text == path.data(); }) -
                                    spelledPaths.begin());
            if (i == spelledPaths.size()) {
                spelledPaths.push_back({path.data(), path.starts_with(under)});
                spelledSightings.emplace_back();
            }
        }
        nextSpelled = i + 1;
        if (!spelledPaths[i].underCanvas) return world.Find(path);
    } else if (!path.starts_with(under)) {
        return world.Find(path);
    }
    if (!canvas || canvas->IsDestroying() || canvas->Parent()) {
        canvas = engine::Ref<engine::SceneObject>(world.Find("Canvas"));
        // Another scene (or none): nothing seen under the old canvas holds.
        spelledSightings.assign(spelledSightings.size(), Sighting{});
        builtSightings.clear();
    }
    engine::SceneObject* root = canvas.Get();
    if (!root) return nullptr;
    Sighting* kept = nullptr;
    if (spelled) {
        kept = &spelledSightings[i];
    } else {
        auto it = builtSightings.find(path);
        if (it == builtSightings.end()) it = builtSightings.emplace(std::string(path), Sighting{}).first;
        kept = &it->second;
    }
    Sighting& seen = *kept;
    const uint64_t uiChanges = engine::SceneObject::UiHierarchyChanges();
    // Up to the canvas, nothing on the way being destroyed (a search skips such objects).
    auto standing = [root](const engine::SceneObject* o) {
        for (; o != root; o = o->Parent())
            if (!o || o->IsDestroying()) return false;
        return true;
    };
    if (seen.uiChanges == uiChanges) {
        if (engine::SceneObject* found = seen.found.Get(); found && standing(found)) return found;
        if (engine::SceneObject* stop = seen.stop.Get()) {
            const size_t n = stop->ChildCount();
            if (n == seen.stopChildren && (n == 0 || seen.stopLast.Get() == stop->Child(n - 1)) && standing(stop))
                return nullptr;
        }
    }
    // Looked for again, step by step, remembering where a search that fails ends.
    seen = Sighting{};
    seen.uiChanges = uiChanges;
    engine::SceneObject* node = root;
    std::string_view rest = path.substr(under.size());
    if (rest.empty()) seen.found = engine::Ref<engine::SceneObject>(root);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        engine::SceneObject* next = node->Find(rest.substr(0, slash));
        if (!next) break;
        node = next;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (rest.empty()) {
            seen.found = engine::Ref<engine::SceneObject>(node);
            return node;
        }
    }
    if (seen.found) return root;
    seen.stop = engine::Ref<engine::SceneObject>(node);
    seen.stopChildren = node->ChildCount();
    seen.stopLast = engine::Ref<engine::SceneObject>(seen.stopChildren ? node->Child(seen.stopChildren - 1) : nullptr);
    return nullptr;
}

engine::SceneObject* Autopilot::Rig(engine::World& world) {
    // Not found once in this look: it is not there until the frame runs.
    if ((!rigFound || rigFound->IsDestroying() || !rigPlayer) && !(lookingAround && rigSoughtInLook)) {
        rigSoughtInLook = lookingAround;
        rigFound = engine::Ref<engine::SceneObject>(world.Find("Player"));
        rigPlayer = engine::Ref<game::Player>(rigFound ? rigFound->GetComponent<game::Player>() : nullptr);
    }
    return rigFound.Get();
}

bool Autopilot::Shown(engine::World& world, Path path) {
    engine::SceneObject* o = Lookup(world, path);
    return o && o->ActiveInHierarchy();
}

int Autopilot::NumberIn(engine::World& world, Path path) {
    engine::SceneObject* o = Lookup(world, path);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? std::atoi(text->GetText().c_str()) : 0;
}

void Autopilot::SetCampaign(int last, std::function<void(const nlohmann::json&)> report) {
    campaign = true;
    lastLevel = last;
    onBattle = std::move(report);
}

void Autopilot::SetUp(const Options& options) {
    if (options.levels)
        SetCampaign(options.levels->second, [](const nlohmann::json& battle) { std::cout << battle.dump() << std::endl; });
}

long long Autopilot::FrameLimit(const Options& options) {
    if (options.framesGiven) return options.frames;
    const long long battles = options.levels ? options.levels->second - options.levels->first + 1 : 1;
    // The frame time is at least 1e-4 s, so this stays far inside 64 bits.
    return static_cast<long long>(std::ceil(BattleSecondsLimit / options.frameSeconds)) * battles;
}

// ---- fingers ----

void Autopilot::Fire(engine::World& world, glm::vec2 screen) {
    engine::Input& input = world.GetSystem<engine::Input>();
    const glm::vec2 at(screen.x * 0.75f, screen.y * 0.35f);
    if (fireHeld && frame % (HoldFrames + 1) == HoldFrames) {
        input.InjectPointer(PointerEvent::Kind::Up, FireFinger, at);
        fireHeld = false;
    } else if (!fireHeld) {
        input.InjectPointer(PointerEvent::Kind::Down, FireFinger, at);
        fireHeld = true;
    }
}

void Autopilot::LiftStick(engine::World& world) {
    if (!stickHeld) return;
    world.GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Up, StickFinger, stickAt);
    stickHeld = false;
}

void Autopilot::LiftAll(engine::World& world) {
    if (fireHeld) {
        world.GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Up, FireFinger, {0, 0});
        fireHeld = false;
    }
    LiftStick(world);
}

bool Autopilot::TapIfShown(engine::World& world, Path path) {
    engine::SceneObject* control = Lookup(world, path);
    if (!control || !control->ActiveInHierarchy()) return false;
    if (tapDown || tapCooldown > 0) return true;
    tapAt = CentreOf(*control);
    world.GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Down, TapFinger, tapAt);
    tapDown = true;
    tapCooldown = TapGapFrames;
    return true;
}

// ---- the battle ----

void Autopilot::LookAround(engine::World& world, engine::SceneObject& rig) {
    if (lookedFor.Get() == &rig) return;
    lookedFor = engine::Ref<engine::SceneObject>(&rig);
    targets.clear();
    // One look over the level's components, kind by kind in this order as a player scans for
    // ammunition first; the kinds are final, so a type's own name tells them.
    const std::type_info* kinds[] = {&typeid(game::BulletSupply), &typeid(game::RPGBulletSupply), &typeid(game::Buff),
                                     &typeid(game::PickUpGun), &typeid(game::Car)};
    std::vector<engine::Component*> byKind[std::size(kinds)];
    for (engine::Component* c : world.FindComponents<engine::Component>()) {
        const std::type_info& type = typeid(*c);
        for (size_t k = 0; k < std::size(kinds); ++k)
            if (type == *kinds[k]) byKind[k].push_back(c);
    }
    for (const auto& kind : byKind)
        for (engine::Component* c : kind) targets.emplace_back(&c->GetTransform());
}

void Autopilot::Steer(engine::World& world, glm::vec2 screen) {
    engine::SceneObject* rig = Rig(world);
    if (!rig || !rig->ActiveInHierarchy()) return;
    LookAround(world, *rig);
    const glm::vec3 at = rig->GetTransform().Position();
    // Around the nearest zombie in the way; else the nearest pickup ahead in the lane, or the
    // road's middle.
    float goal = 0, nearest = PickupAhead;
    for (const auto& target : targets) {
        const engine::Transform* t = target.Get();
        if (!t) continue;
        const glm::vec3 p = t->Position();
        const float ahead = p.z - at.z;
        // Where it stands first: most are behind or far ahead, and that is cheaper to see than
        // whether it is still on show.
        if (ahead < 0 || ahead > nearest || std::abs(p.x) > LaneHalfWidth) continue;
        if (!t->Object().ActiveInHierarchy()) continue;
        nearest = ahead;
        goal = p.x;
    }
    // With a gun the rig steps around a zombie in its way; the car goes through them, and the
    // knife needs them in front of it.
    const game::Player* player = rigPlayer.Get();
    const int weaponType = player && player->CurrentWeapon() ? player->CurrentWeapon()->WeaponType : -1;
    const bool sidestep = weaponType != game::Define::WeaponType::Car && weaponType != game::Define::WeaponType::Dagger;
    if (const std::optional<float> biter = sidestep ? BiterInTheWay(at) : std::nullopt) {
        const float away = *biter > at.x ? -SidestepBy : SidestepBy;
        goal = std::clamp(*biter + away, -VergeX, VergeX);
    }
    engine::Input& input = world.GetSystem<engine::Input>();
    const float off = at.x - goal;
    if (!stickHeld) {
        if (std::abs(off) < DriftStart) return;
        stickAt = {screen.x * 0.25f, screen.y * 0.3f};
        input.InjectPointer(PointerEvent::Kind::Down, StickFinger, stickAt);
        stickHeld = true;
        return;
    }
    if (std::abs(off) < DriftStop) {
        LiftStick(world);
        return;
    }
    const float drag = std::clamp(-off * DragPerMetre, -MaxDrag, MaxDrag) * screen.x;
    input.InjectPointer(PointerEvent::Kind::Move, StickFinger, stickAt + glm::vec2(drag, 0));
}

std::optional<float> Autopilot::BiterInTheWay(const glm::vec3& at) const {
    std::optional<float> x;
    float nearest = BiterAhead;
    for (const auto& ref : game::ZombieSystem::Zombies) {
        const game::BaseZombie* zombie = ref.Get();
        if (!zombie || zombie->GetCurrentHp() <= 0) continue;
        const glm::vec3 p = zombie->GetTransform().Position();
        const float ahead = p.z - at.z;
        if (ahead < 0 || ahead > nearest || std::abs(p.x - at.x) > BiterSide) continue;
        nearest = ahead;
        x = p.x;
    }
    return x;
}

void Autopilot::FireRocket(engine::World& world) {
    engine::SceneObject* rig = Rig(world);
    if (!rig || !Shown(world, "Canvas/GamePanel/RPGButton")) return;
    const glm::vec3 at = rig->GetTransform().Position();
    int crowd = 0;
    for (const auto& ref : game::ZombieSystem::Zombies) {
        const game::BaseZombie* zombie = ref.Get();
        if (!zombie || zombie->GetCurrentHp() <= 0) continue;
        const glm::vec3 p = zombie->GetTransform().Position();
        crowd += p.z > at.z && p.z - at.z < RocketReach;
    }
    if (crowd >= RocketCrowd) TapIfShown(world, "Canvas/GamePanel/RPGButton");
}

bool Autopilot::FollowHint(engine::World& world, glm::vec2 screen) {
    const bool shoot = Shown(world, ShootHint);
    const bool move = Shown(world, MoveHint);
    if (!shoot && !move && gestureFrame < 0) {
        hintFrames = 0;
        return false;
    }
    engine::Input& input = world.GetSystem<engine::Input>();
    if (gestureFrame < 0) {
        if (++hintFrames < HintReadFrames) return true;
        LiftStick(world);
        gestureFrame = 0;
        // Shoot: a tap on the right half; move: a thumb down on the left half, then a drag.
        stickAt = shoot ? glm::vec2(screen.x * 0.75f, screen.y * 0.35f) : glm::vec2(screen.x * 0.25f, screen.y * 0.3f);
        input.InjectPointer(PointerEvent::Kind::Down, StickFinger, stickAt);
        stickHeld = true;
        return true;
    }
    ++gestureFrame;
    if (move && gestureFrame <= DragFrames) {
        input.InjectPointer(PointerEvent::Kind::Move, StickFinger, stickAt + glm::vec2(DragStepPixels * gestureFrame, 0));
        return true;
    }
    // The gesture is over: lift the thumb; a hint still shown is tried again after a while.
    LiftStick(world);
    gestureFrame = -1;
    hintFrames = 0;
    return true;
}

// ---- the screens ----

bool Autopilot::MainMenu(engine::World& world) {
    if (!Shown(world, "Canvas/MainPanel/PlayButton")) {
        menuFrames = 0;
        visitedMissions = visitedArmory = false;
        return false;
    }
    LiftAll(world);
    // A tap's action plays out (and may open a panel) before the next choice.
    if (++menuFrames < MenuReadFrames || tapDown || tapCooldown > 0) return true;
    if (TapIfShown(world, "Canvas/MainPanel/BounsGunButton")) return true;
    if (!visitedMissions && Shown(world, "Canvas/MainPanel/MissionButton")) {
        visitedMissions = true;
        TapIfShown(world, "Canvas/MainPanel/MissionButton");
        return true;
    }
    if (!visitedArmory && Shown(world, "Canvas/MainPanel/StoreButton")) {
        visitedArmory = true;
        upgradeTaps = 0;
        TapIfShown(world, "Canvas/MainPanel/StoreButton");
        return true;
    }
    TapIfShown(world, "Canvas/MainPanel/PlayButton");
    return true;
}

void Autopilot::ReportBattle(engine::World& world) {
    const nlohmann::json& summary = world.WriteSummary();
    int stars = 0;
    for (int i = 0; i < 3; ++i)
        stars += Shown(world, std::string("Canvas/SettlementPanel/Stars/").append(std::to_string(i)));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - battleStartWall).count();
    nlohmann::json line = {{"level", summary.value("level", 0)},
                           {"result", "won"},
                           {"kills", summary.value("kills", 0)},
                           {"stars", stars},
                           {"coins", NumberIn(world, "Canvas/SettlementPanel/Coin/Text")},
                           {"coin_total", NumberIn(world, "Canvas/SettlementPanel/HaveCoin/Text")},
                           {"hp_left", summary.value("hp", 0)},
                           {"revives", revives},
                           {"frames", frame - battleStartFrame},
                           {"sim_seconds", world.Time() - battleStartSim},
                           {"wall_seconds", wall}};
    ++battlesWon;
    if (onBattle) onBattle(line);
    if (summary.value("level", 0) >= lastLevel) campaignOver = true;
    revives = 0;
}

bool Autopilot::ResultScreen(engine::World& world) {
    if (!Shown(world, "Canvas/SettlementPanel")) {
        reported = false;
        return false;
    }
    LiftAll(world);
    if (Shown(world, "Canvas/SettlementPanel/ReviveButton")) {
        if (tapCooldown == 0 && !tapDown) {
            ++revives;
            ++revivesTotal;
        }
        TapIfShown(world, "Canvas/SettlementPanel/ReviveButton");
        return true;
    }
    if (!Shown(world, "Canvas/SettlementPanel/MissionComplete")) return true;
    if (!reported) {
        // The coins count up first: the report reads them once they have settled.
        if (!reportWaiting) {
            reportWaiting = true;
            tapCooldown = CoinsSettleFrames;
            return true;
        }
        if (tapCooldown > 0) return true;
        reported = true;
        reportWaiting = false;
        ReportBattle(world);
        return true;
    }
    if (TapIfShown(world, "Canvas/SettlementPanel/DoubleRewardsButton")) return true;
    if (campaignOver) return true;
    if (TapIfShown(world, "Canvas/SettlementPanel/NextMissionButton")) {
        battleStartFrame = frame;
        battleStartSim = world.Time();
        battleStartWall = std::chrono::steady_clock::now();
    }
    return true;
}

bool Autopilot::Screens(engine::World& world) {
    if (Shown(world, "Canvas/GuidePanel")) {
        LiftAll(world);
        if (!TapIfShown(world, "Canvas/GuidePanel/UpgradeButton")) TapIfShown(world, "Canvas/GuidePanel/StoreButton");
        return true;
    }
    if (Shown(world, "Canvas/UnlockPanel")) {
        LiftAll(world);
        TapIfShown(world, "Canvas/UnlockPanel/GetItButton");
        return true;
    }
    if (Shown(world, "Canvas/SpecialLevelPanel")) {
        LiftAll(world);
        // The levels in order: the challenge is left for later.
        TapIfShown(world, "Canvas/SpecialLevelPanel/CloseButton");
        return true;
    }
    if (campaign && ResultScreen(world)) return true;
    if (Shown(world, "Canvas/DailyMissionPanel")) {
        LiftAll(world);
        for (int i = 0; i < 3; ++i)
            if (TapIfShown(world, std::string("Canvas/DailyMissionPanel/Missions/").append(std::to_string(i)).append("/GetButton")))
                return true;
        TapIfShown(world, "Canvas/DailyMissionPanel/BackButton");
        return true;
    }
    if (Shown(world, "Canvas/StorePanel")) {
        LiftAll(world);
        // The gun it carries, made better while the coins last.
        if (upgradeTaps < UpgradeTapsPerVisit && Shown(world, "Canvas/StorePanel/UpgradeButton")) {
            if (tapCooldown == 0 && !tapDown) ++upgradeTaps;
            TapIfShown(world, "Canvas/StorePanel/UpgradeButton");
            return true;
        }
        TapIfShown(world, "Canvas/StorePanel/BackButton");
        return true;
    }
    return MainMenu(world);
}

void Autopilot::BeforeFrame(engine::World& world) {
    ++frame;
    const glm::vec2 screen = world.ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    lookingAround = true;
    rigSoughtInLook = false;
    Look(world, screen);
    lookingAround = false;
}

void Autopilot::Look(engine::World& world, glm::vec2 screen) {
    engine::Input& input = world.GetSystem<engine::Input>();
    if (tapDown) {
        input.InjectPointer(PointerEvent::Kind::Up, TapFinger, tapAt);
        tapDown = false;
    }
    if (tapCooldown > 0) --tapCooldown;
    if (Screens(world)) return;
    Fire(world, screen);
    if (FollowHint(world, screen)) return;
    FireRocket(world);
    Steer(world, screen);
}

bool Autopilot::Finished(engine::World& world) {
    if (campaign) return campaignOver && overFrames++ >= AfterFrames;
    if (overFrames >= 0) return ++overFrames >= AfterFrames;
    if (frame % SummaryCheckFrames != 0) return false;
    const nlohmann::json& summary = world.WriteSummary();
    const std::string state = summary.value("state", std::string());
    if (state == "won" || state == "lost") overFrames = 0;
    return false;
}

}  // namespace app
