// The scene's pools: copies of a template made ahead under their parent, handed out, taken
// back by their checkers each frame, and gone with the scene whichever order the end of the
// scene reaches the pool, its copies and the factory that uses it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/register_engine.h"
#include "engine/render/render_components.h"
#include "engine/res/templates.h"
#include "game/pool/scene_auto_restore_object_pool.h"
#include "game/pool/time_base_checker.h"
#include "support/game_fixture.h"

using game::SceneAutoRestoreObjectPool;
using game::TimeBaseChecker;
using Wrapper = SceneAutoRestoreObjectPool::Wrapper;

namespace {

// Stands for the game's factories: holds the pool by a safe handle and clears it when the
// scene ends.
class ClearingFactory final : public engine::Component {
public:
    engine::Ref<SceneAutoRestoreObjectPool> pool;

protected:
    void OnDestroyed() override {
        // Depending on the order in which the scene ends, the pool may be gone before this
        // component. The handle is then empty and there is nothing left to clear.
        if (pool) pool->Clear();
    }
};

class ScenePoolTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The pool node and the shipped templates name their components by type, so the engine's
        // types are registered before a test builds anything from them.
        engine::RegisterEngineComponents();
    }

    // A pool object like the shipped ones, changed by `fields`; its copies go under itself.
    SceneAutoRestoreObjectPool& MakePool(const nlohmann::json& fields = nlohmann::json::object(), bool active = true) {
        nlohmann::json component = {{"type", "SceneAutoRestoreObjectPool"},
                                    {"template", "Prefabs/Effects/Bullet"},
                                    {"parent", ""},
                                    {"maxCount", 4},
                                    {"initCount", 2}};
        // Replaces the keys named in `fields` and keeps the rest: {"maxCount", 0} alone still
        // leaves initCount at 2.
        component.update(fields);
        const nlohmann::json node = {
            {"name", "TestPool"}, {"active", active}, {"components", nlohmann::json::array({component})}};
        // "test pool" is the source name that heads any load error, as the size test at the end
        // expects. The reference lasts as long as the pool's object does.
        return *engine::InstantiateNode(*world, node, nullptr, "test pool")->GetComponent<SceneAutoRestoreObjectPool>();
    }

    // Takes a copy that may go back after `seconds` (no value: a checker never started).
    static Wrapper TakeFor(SceneAutoRestoreObjectPool& pool, std::optional<float> seconds) {
        Wrapper wrapper = pool.Take();
        engine::SceneObject& copy = *wrapper->Get();
        // A reused copy may still carry the checker from an earlier hand-out, so that one is
        // started again instead of adding a second.
        auto* checker = copy.GetComponent<TimeBaseChecker>();
        if (!checker) checker = copy.AddComponent<TimeBaseChecker>();
        // Without a value a freshly added checker stays unstarted, and such a checker lets its
        // copy go back at once.
        if (seconds) checker->Init(*seconds);
        wrapper->Restore(checker);
        return wrapper;
    }

    // Children not on their way out, and how many of them are active.
    static int Copies(const engine::SceneObject& parent, bool activeOnly = false) {
        int n = 0;
        for (size_t i = 0; i < parent.ChildCount(); ++i) {
            const engine::SceneObject& c = *parent.Child(i);
            // A destroyed child stays in the parent's list until the frame has run, so counting
            // children alone would still include it.
            n += !c.IsDestroying() && (!activeOnly || c.ActiveSelf());
        }
        return n;
    }
};

}  // namespace

TEST_F(ScenePoolTest, EachShippedPoolFillsAheadAndHandsOutCopiesOfItsObject) {
    const std::vector<std::pair<std::string, std::string>> pools = {
        {"Zombie1ObjectPool", "Zombie1"}, {"Zombie2ObjectPool", "Zombie2"}, {"Zombie3ObjectPool", "Zombie3"},
        {"BleedObjectPool", "Bleed"},     {"BulletObjectPool", "Bullet"},
    };
    for (const auto& [poolName, copyName] : pools) {
        SCOPED_TRACE(poolName);
        engine::SceneObject* object = engine::InstantiateResource(*world, "Prefabs/ObjectPools/" + poolName);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Name(), poolName);
        auto* pool = object->GetComponent<SceneAutoRestoreObjectPool>();
        ASSERT_NE(pool, nullptr);
        // The copies' parent is the pool's own transform, which is why they are counted among the
        // pool object's children below.
        EXPECT_EQ(pool->parent.Get(), &object->GetTransform());
        EXPECT_GT(pool->initCount, 0);
        EXPECT_GE(pool->maxCount, pool->initCount);
        EXPECT_EQ(pool->IdleCount(), pool->initCount);
        ASSERT_EQ(Copies(*object), pool->initCount);
        EXPECT_EQ(Copies(*object, true), 0) << "made ahead, waiting hidden";

        // Moves the pool away from the origin, so the zero local position checked below shows that
        // copies are placed relative to their parent and follow it.
        object->GetTransform().SetLocalPosition({3, 0, 0});
        std::vector<Wrapper> out;
        // The loop runs to initCount inclusive. The last Take finds the idle list empty and has to
        // make a copy, which must look like those made ahead.
        for (int i = 0; i <= pool->initCount; ++i) out.push_back(pool->Take());  // one more than ahead
        for (const Wrapper& w : out) {
            engine::SceneObject& copy = *w->Get();
            EXPECT_EQ(copy.Name(), copyName);
            EXPECT_EQ(copy.Parent(), object);
            EXPECT_TRUE(copy.ActiveInHierarchy());
            EXPECT_EQ(copy.GetTransform().LocalPosition(), glm::vec3(0));
            EXPECT_NE(copy.GetComponentInChildren<engine::MeshRenderer>(), nullptr);
        }
        EXPECT_EQ(pool->IdleCount(), 0);
        EXPECT_EQ(pool->ActiveCount(), pool->initCount + 1);
    }
}

TEST_F(ScenePoolTest, CopiesMadeAheadNeverExceedTheIdleLimit) {
    struct Case {
        // `initAfter` is the initCount the pool holds once it has loaded, `made` the copies found
        // waiting.
        int maxCount, initCount, initAfter, made;
    };
    // A negative size is refused (ASizeNoPoolMayHaveIsAClearErrorAndMakesNothing).
    for (const Case c : {Case{3, 5, 3, 3}, Case{3, 3, 3, 3}, Case{3, 0, 0, 0}, Case{0, 4, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "maxCount " << c.maxCount << ", initCount " << c.initCount);
        auto& pool = MakePool({{"maxCount", c.maxCount}, {"initCount", c.initCount}});
        // The pool lowers the field itself: an initCount of 5 with a maxCount of 3 becomes 3, and
        // 4 with a maxCount of 0 becomes 0.
        EXPECT_EQ(pool.initCount, c.initAfter);
        EXPECT_EQ(pool.IdleCount(), c.made);
        EXPECT_EQ(Copies(pool.Object()), c.made);
    }
}

TEST_F(ScenePoolTest, WithNoIdleRoomEveryTakeMakesACopyAndEveryReturnDestroysIt) {
    // initCount keeps its default of 2, but with no idle room nothing is made ahead.
    auto& pool = MakePool({{"maxCount", 0}});
    Wrapper first = TakeFor(pool, 0.0f);
    Wrapper second = TakeFor(pool, 0.0f);
    EXPECT_NE(first->Get(), second->Get());
    EXPECT_EQ(pool.ActiveCount(), 2);
    // Two frames give the checkers time to be asked and the destroyed copies time to leave the
    // tree.
    Frames(2);
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.IdleCount(), 0);
    // Counts every child, even one on its way out, so zero means the copies are really gone.
    EXPECT_EQ(pool.Object().ChildCount(), 0u);
    EXPECT_FALSE(first->Get()) << "the wrapper reads empty once its copy is gone";
}

TEST_F(ScenePoolTest, ACopyComingBackToAFullIdleListIsDestroyed) {
    auto& pool = MakePool({{"maxCount", 1}, {"initCount", 1}});
    // `reused` gets the copy made ahead and `extra` a new one. They come back in that order, so
    // `reused` takes the single idle place and `extra` finds it filled.
    Wrapper reused = TakeFor(pool, 0.0f);
    Wrapper extra = TakeFor(pool, std::nullopt);  // a checker never started may go back at once
    Frames(2);
    // An assertion that ends the test, because the next line reads through the handle.
    ASSERT_TRUE(reused->Get());
    EXPECT_FALSE(reused->Get()->ActiveSelf()) << "idle again";
    EXPECT_FALSE(extra->Get()) << "no room: destroyed";
    EXPECT_EQ(pool.IdleCount(), 1);
    EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(ScenePoolTest, CopiesReleasedInOneFrameComeBackTogetherInHandOutOrder) {
    auto& pool = MakePool({{"maxCount", 5}, {"initCount", 0}});
    // The entries of a braced list are evaluated left to right, so the three go out in the order
    // they stand here.
    std::vector<Wrapper> out = {TakeFor(pool, 0.5f), TakeFor(pool, 0.5f), TakeFor(pool, 0.5f)};
    Wrapper kept = TakeFor(pool, 100.0f);
    std::vector<int> activeCounts;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        // Notes the count just when it changes. Copies coming back in different frames would leave
        // a 3 or a 2 between the 4 and the 1.
        if (activeCounts.empty() || activeCounts.back() != pool.ActiveCount()) activeCounts.push_back(pool.ActiveCount());
    }
    EXPECT_EQ(activeCounts, (std::vector<int>{4, 1})) << "all three at once, the long one stays";
    EXPECT_TRUE(kept->Get()->ActiveSelf());
    for (const Wrapper& w : out) {
        EXPECT_FALSE(w->Get()->ActiveSelf());
        // With initCount 0 nothing else is idle, so successive Takes must return these three
        // copies in the same order.
        EXPECT_EQ(pool.Take()->Get(), w->Get()) << "idle in the order they went out";
    }
}

TEST_F(ScenePoolTest, ClearDestroysEveryCopyAndKeepsTheCount) {
    auto& pool = MakePool({{"maxCount", 4}, {"initCount", 2}});
    Wrapper held = TakeFor(pool, 100.0f);
    pool.Clear();
    // Checked before a frame has run: the copies are already marked as being destroyed, though
    // they leave the child list in the next frame.
    EXPECT_EQ(Copies(pool.Object()), 0) << "idle and handed out alike";
    EXPECT_EQ(pool.IdleCount(), 0);
    // Clear does not count the held copy as returned, so the one that was out is still counted.
    EXPECT_EQ(pool.ActiveCount(), 1);
    Frames(1);
    EXPECT_EQ(pool.Object().ChildCount(), 0u);
    EXPECT_FALSE(held->Get());
    EXPECT_EQ(held->Restore(), nullptr) << "its checker went with it";
    // The wrapper's copy is gone, so giving it back must not put an empty entry in the idle list.
    pool.Restore(held);
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_TRUE(pool.Take()->Get()) << "the pool goes on making copies";
}

TEST_F(ScenePoolTest, CopiesDestroyedElsewhereAreForgotten) {
    auto& pool = MakePool({{"maxCount", 4}, {"initCount", 2}});
    Wrapper out = TakeFor(pool, 100.0f);
    // One of the two copies made ahead is out and active, so the inactive child is the idle one.
    engine::SceneObject* idle = nullptr;
    for (size_t i = 0; i < pool.Object().ChildCount(); ++i)
        if (!pool.Object().Child(i)->ActiveSelf()) idle = pool.Object().Child(i);
    ASSERT_NE(idle, nullptr);
    world->Destroy(idle);
    world->Destroy(out->Get().Get());
    // Both copies were destroyed without the pool being told, so it has to notice by itself and
    // drop them from both counts.
    Frames(2);
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_TRUE(pool.Take()->Get()) << "a new copy, not a destroyed one";
}

namespace {

// Where the copies or the factory sit: on the pool's own object, or under a root that goes before
// or after the pool's when the scene ends.
enum class Place { OnThePool, RootBefore, RootAfter };
struct LoadCase {
    const char* name;
    Place copies, factory;
};

class ScenePoolLoadTest : public ScenePoolTest, public testing::WithParamInterface<LoadCase> {};

}  // namespace

// Run under the sanitizers too: whichever dies first, nothing touches what is already gone.
TEST_P(ScenePoolLoadTest, ASceneLoadTakesPoolCopiesAndFactoryTogether) {
    const LoadCase c = GetParam();
    // Made before the pool, because the pool's parent path "/Copies" has to name an object that
    // already exists when it loads.
    engine::SceneObject* copiesRoot = world->CreateObject("Copies");
    engine::SceneObject* factoryRoot = world->CreateObject("Factory");
    auto& pool = MakePool({{"parent", c.copies == Place::OnThePool ? "" : "/Copies"}});
    // Roots go in order at the end of the scene: put them where the case wants them.
    for (auto [object, place] : {std::pair{copiesRoot, c.copies}, std::pair{factoryRoot, c.factory}})
        if (place == Place::RootBefore)
            object->SetAsFirstSibling();
        else
            object->SetAsLastSibling();
    // In the OnThePool case the pool's object serves as home and the separate root stays empty.
    engine::SceneObject& copiesHome = c.copies == Place::OnThePool ? pool.Object() : *copiesRoot;
    engine::SceneObject& factoryHome = c.factory == Place::OnThePool ? pool.Object() : *factoryRoot;
    factoryHome.AddComponent<ClearingFactory>()->pool = &pool;

    // Three kinds of copy meet the end of the scene: one still out with a running checker, one
    // that goes back at once, and one without a checker.
    std::vector<Wrapper> out = {TakeFor(pool, 100.0f), TakeFor(pool, 0.0f), pool.Take()};
    Frames(1);
    // The second copy is idle by now and the other two are out. All three are still alive, so the
    // load really has copies to take down.
    ASSERT_EQ(Copies(copiesHome), 3);

    bool built = false;
    world->RequestSceneLoad("Next", [&built](engine::World&) { built = true; });
    Frames(1);
    EXPECT_TRUE(built);
    // The new scene's builder creates nothing, so an object left here would come from the old
    // scene.
    EXPECT_EQ(world->ObjectCount(), 0u);
    // The wrappers outlive the pool, the copies and the checkers, and must read empty for both
    // instead of pointing at what is gone.
    for (const Wrapper& w : out) {
        EXPECT_FALSE(w->Get());
        EXPECT_EQ(w->Restore(), nullptr);
    }
}

// With CopiesGoFirst the roots end as Copies, TestPool, Factory, so the factory comes when the
// pool is already gone. With CopiesGoLast the order is Factory, TestPool, Copies, and the factory
// clears a pool whose copies are all still alive.
INSTANTIATE_TEST_SUITE_P(Orders, ScenePoolLoadTest,
                         testing::Values(LoadCase{"CopiesAndFactoryOnThePool", Place::OnThePool, Place::OnThePool},
                                         LoadCase{"CopiesGoFirst", Place::RootBefore, Place::RootAfter},
                                         LoadCase{"CopiesGoLast", Place::RootAfter, Place::RootBefore}),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(ScenePoolTest, APoolDestroyedOnItsOwnTakesItsCopiesElsewhere) {
    // A root of its own, so destroying the pool's object does not take the copies along as
    // children. They go because the pool destroys them.
    engine::SceneObject* home = world->CreateObject("Copies");
    auto& pool = MakePool({{"parent", "/Copies"}, {"initCount", 2}});
    Wrapper out = TakeFor(pool, 100.0f);
    ASSERT_EQ(Copies(*home), 2);
    world->Destroy(&pool.Object());
    Frames(1);
    EXPECT_EQ(home->ChildCount(), 0u);
    EXPECT_FALSE(out->Get());
}

TEST_F(ScenePoolTest, IdsFollowTheOrderPoolsAreFirstAsked) {
    auto& first = MakePool();
    auto& second = MakePool();
    // The pool made second is asked first and gets the lower number. Ids are compared with each
    // other and not with fixed values, since earlier tests may have used some up.
    const int a = second.id();
    const int b = first.id();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(second.id(), a);
    EXPECT_EQ(first.id(), b);
}

TEST_F(ScenePoolTest, AMissingTemplateIsReportedAndMakesNothing) {
    // Has to exist before the pool is made, because the message is logged while the pool loads.
    engine::LogCapture log;
    auto& pool = MakePool({{"template", "Prefabs/NoSuchThing"}});
    EXPECT_TRUE(log.Contains("Prefabs/NoSuchThing"));
    EXPECT_EQ(pool.IdleCount(), 0);
    // The wrapper itself is valid even though no copy could be made; its handle is empty.
    Wrapper w = pool.Take();
    EXPECT_FALSE(w->Get());
    Frames(1);
    // An empty wrapper is dropped by the next frame's check, so it does not hold up the count for
    // ever.
    EXPECT_EQ(pool.ActiveCount(), 0) << "nothing there to wait for";
}

TEST_F(ScenePoolTest, APoolAskedBeforeItsObjectWasActiveFillsOnlyOnce) {
    auto& pool = MakePool({{"maxCount", 4}, {"initCount", 3}}, false);
    EXPECT_EQ(pool.IdleCount(), 0);
    // An inactive pool is not filled when it is made, so this first Take does the filling: 3
    // copies, of which 1 goes out and 2 stay idle.
    Wrapper w = pool.Take();
    EXPECT_TRUE(w->Get());
    EXPECT_EQ(pool.IdleCount(), 2);
    // Activation is the usual moment to fill. A second fill would raise the idle count above 2 and
    // the children above 3.
    pool.Object().SetActive(true);
    EXPECT_EQ(pool.IdleCount(), 2);
    EXPECT_EQ(Copies(pool.Object()), 3);
}

TEST_F(ScenePoolTest, ASizeNoPoolMayHaveIsAClearErrorAndMakesNothing) {
    struct Case {
        nlohmann::json fields;
        std::string message;
    };
    // The file name and object count are read from the loaded template, so the expected message
    // still fits when the model changes.
    const auto copied = engine::Templates::Current()->Load("Prefabs/Models/Zombie1");
    const std::string zombie = copied->file;
    const int zombieObjects = copied->objects;
    for (const Case& c : {
             // The first two cases each step just outside the range of 0 to 1000. In the third
             // both numbers are in range, but 1000 copies times the objects in each pass 50000.
             // The total goes by maxCount, for initCount is just 1 there.
             Case{{{"maxCount", 1001}},
                  "test pool: /components/0/maxCount: object 'TestPool': field 'maxCount' of SceneAutoRestoreObjectPool: "
                  "1001 is out of range (0 to 1000)"},
             Case{{{"initCount", -1}},
                  "test pool: /components/0/initCount: object 'TestPool': field 'initCount' of "
                  "SceneAutoRestoreObjectPool: -1 is out of range (0 to 1000)"},
             Case{{{"template", "Prefabs/Models/Zombie1"}, {"maxCount", 1000}, {"initCount", 1}},
                  zombie + ": a pool of 1000 copies ('TestPool') would make " + std::to_string(1000 * zombieObjects) +
                      " objects of " + std::to_string(zombieObjects) + " each; one pool may make 50000"},
         }) {
        const size_t before = world->ObjectCount();
        // Stays as it is when nothing is thrown, so a pool made by mistake shows up in the
        // comparison as "(made)".
        std::string message = "(made)";
        try {
            MakePool(c.fields);
        } catch (const engine::AssetError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.fields.dump();
        // One more object is allowed, as the pool's own may already exist when the error is
        // raised; a copy would add to that.
        EXPECT_LE(world->ObjectCount(), before + 1) << "no copies made: " << c.fields.dump();
    }
    // The largest shipped pool's size with the same copies is within the limit.
    EXPECT_NO_THROW(MakePool({{"template", "Prefabs/Models/Zombie1"}, {"maxCount", 32}, {"initCount", 1}}));
}
