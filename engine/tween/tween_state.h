// engine/tween/tween_state.h — what a tween is made of, shared by its handle and the tween
// system (internal to the tween module).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/recycling_allocator.h"
#include "engine/core/ref.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;
enum class RotateMode;

struct TweenState {
    World* world = nullptr;
    std::shared_ptr<LifeToken> life;       // the target's; empty for a tween without one
    std::shared_ptr<LifeToken> ownerLife;  // the owner's: the component whose callbacks it runs
    const void* target = nullptr;
    float duration = 0;
    float elapsed = 0;
    int loops = 1;
    int loopsDone = 0;
    Ease ease = DefaultEase;
    std::function<void()> onComplete;
    std::function<void()> capture;         // reads the start value(s)
    std::function<void(float)> apply;      // puts the value at eased progress (0 start, 1 end)

    // A transform tween reads and puts its values itself, with no callables to make.
    enum class Motion : uint8_t { None, Move, LocalMove, LocalMoveAxis, Rotate, LocalRotate, Scale };
    Motion motion = Motion::None;
    Transform* transform = nullptr;
    glm::vec3 from{0}, end{0}, delta{0};  // delta: a rotation's turn, in degrees
    int axis = 0;
    bool fastTurn = true;  // rotations: the shortest way for each angle
    void CaptureMotion();
    void ApplyMotion(float eased);

    bool started = false;
    bool active = true;
    bool inSequence = false;

    struct Step {
        float at = 0;
        std::shared_ptr<TweenState> tween;  // or a callback
        std::function<void()> callback;
        bool done = false;
    };
    bool isSequence = false;
    std::vector<Step> steps;

    bool OwnerGone() const { return ownerLife && !ownerLife->alive; }
    // Its target or its owner is destroyed: it ends, silently.
    bool TargetGone() const { return (life && !life->alive) || OwnerGone(); }
    // Advances by dt; false once it is over (completed, killed or its target gone).
    bool Advance(float dt);
    // Puts the state at local time `time` of one pass (sequences run their steps up to it).
    void Seek(float time);
    void Complete();
    void Start();
    void Rewind();
};

// The world's tweens, advanced once a frame.
class TweenSystem final : public WorldSystem {
public:
    static constexpr SystemSlot Slot = SystemSlot::Tweens;
    // Made with room for a busy battle's tweens at once, and as many states' memory made and
    // given back: the battle's first peak of tweens (a burst of shots, recoil and aim each)
    // allocates nothing either.
    TweenSystem() {
        tweens.reserve(WarmStates);
        std::vector<std::shared_ptr<TweenState>> warm;
        warm.reserve(WarmStates);
        for (size_t i = 0; i < WarmStates; ++i) warm.push_back(NewState());
    }
    void OnTweens(World& world, float deltaSeconds) override;
    void Add(std::shared_ptr<TweenState> state) { tweens.push_back(std::move(state)); }
    // A new state, in memory finished tweens gave back: a battle starts a few tweens a shot
    // (recoil, aim) and allocates for none once it has run a while.
    static std::shared_ptr<TweenState> NewState() { return std::allocate_shared<TweenState>(RecyclingAllocator<TweenState>()); }
    int Kill(const void* target, bool complete);
    int KillAll(bool complete);
    int ActiveCount() const;

private:
    int KillWhere(const std::function<bool(const TweenState&)>& chosen, bool complete);
    static constexpr size_t WarmStates = 256;
    std::vector<std::shared_ptr<TweenState>> tweens;
};

}  // namespace engine
