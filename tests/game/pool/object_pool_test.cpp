// The pool library's core on plain numbered objects: what the factory is asked to do, in what
// order, and how idle, handed-out and cleared objects are counted.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/pool/active_restore_object_pool.h"
#include "game/pool/base_object_pool.h"
#include "game/pool/i_auto_restore_checker.h"
#include "game/pool/object_pool_exeception.h"

using game::ActiveRestoreObjectPool;
using game::BaseObjectPool;
using game::IAutoRestoreChecker;
using game::IObjectFactory;
using game::ObjectPoolExeception;

namespace {

// Hands out 1, 2, 3 … and writes down every call ("create 1 on", "hide 1", "destroy 2").
class RecordingFactory final : public IObjectFactory<int> {
public:
    std::vector<std::string> calls;
    // The number goes up before it is used, so the first object is 1 and the returned value
    // matches the one in the record. The numbers run on across pools that share a factory.
    int CreateObject(bool doActive) override {
        calls.push_back("create " + std::to_string(++made) + (doActive ? " on" : " off"));
        return made;
    }
    void DestroyObject(int t) override { calls.push_back("destroy " + std::to_string(t)); }
    void ActivateObject(int t) override { calls.push_back("show " + std::to_string(t)); }
    // The call is written down before the hook runs, so whatever the hook sets off appears after
    // its "hide" entry.
    void UnActivateObject(int t) override {
        calls.push_back("hide " + std::to_string(t));
        // Most tests set no hook, and calling an empty std::function would throw.
        if (onHide) onHide(t);
    }
    std::function<void(int)> onHide;  // what hiding an object sets off (its hooks)
    // Hands over the record and leaves it empty, so the next check sees just the calls made since.
    std::vector<std::string> Drain() { return std::exchange(calls, {}); }

private:
    int made = 0;
};

// A checker switched by hand. Wrappers refer to it by address, so the tests keep their flags in
// vectors sized up front that never grow.
class Flag final : public IAutoRestoreChecker {
public:
    bool done = false;
    bool Restore() const override { return done; }
};

using Calls = std::vector<std::string>;

class ObjectPoolCoreTest : public ::testing::Test {
protected:
    // The fixture keeps its own share, so the record can still be read after a pool has been
    // destroyed.
    std::shared_ptr<RecordingFactory> factory = std::make_shared<RecordingFactory>();
};

}  // namespace

TEST_F(ObjectPoolCoreTest, APoolWithoutFactoryRefusesToBeBuilt) {
    // The constructors run inside lambdas, so the exception is raised within the try below and
    // both pool kinds go through the same check.
    const std::vector<std::function<void()>> builds = {
        [] { BaseObjectPool<int> pool(nullptr, 3); },
        [] { ActiveRestoreObjectPool<int> pool(nullptr, 3); },
    };
    for (size_t i = 0; i < builds.size(); ++i) {
        try {
            builds[i]();
            // Records the failure without leaving the test, so the second pool is still tried when
            // the first one fails.
            ADD_FAILURE() << "pool " << i << " was built without a factory";
        } catch (const ObjectPoolExeception& e) {
            EXPECT_STREQ(e.what(), "factory can not be null");
        }
    }
}

TEST_F(ObjectPoolCoreTest, IdleObjectsAreReusedOldestFirstAndAnEmptyListCreates) {
    BaseObjectPool<int> pool(factory, 5);
    pool.AddObject();
    pool.AddObject();
    EXPECT_EQ(pool.IdleCount(), 2);
    EXPECT_EQ(factory->Drain(), (Calls{"create 1 off", "create 2 off"}));

    EXPECT_EQ(pool.Take(), 1);
    EXPECT_EQ(pool.Take(), 2);
    // The idle list is empty by now, so object 3 is created already switched on and needs no
    // separate "show".
    EXPECT_EQ(pool.Take(), 3);
    EXPECT_EQ(factory->Drain(), (Calls{"show 1", "show 2", "create 3 on"}));
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(pool.ActiveCount(), 3);

    pool.Restore(2);
    pool.Restore(3);
    EXPECT_EQ(pool.Take(), 2) << "the one given back first goes out first";
    // Three were out, two came back and one went out again: 3 - 2 + 1 = 2.
    EXPECT_EQ(pool.ActiveCount(), 2);
}

TEST_F(ObjectPoolCoreTest, AFullIdleListDestroysWhatComesBack) {
    BaseObjectPool<int> pool(factory, 1);
    const int a = pool.Take(), b = pool.Take();
    factory->Drain();
    // The one idle place goes to 1, which is hidden. When 2 comes back the list is full, so it is
    // destroyed without being hidden first.
    pool.Restore(a);
    pool.Restore(b);
    EXPECT_EQ(factory->Drain(), (Calls{"hide 1", "destroy 2"}));
    EXPECT_EQ(pool.IdleCount(), 1);
    EXPECT_EQ(pool.ActiveCount(), 0) << "a destroyed return still counts as back";
    pool.AddObject();
    EXPECT_TRUE(factory->Drain().empty()) << "no room: AddObject makes nothing";
}

TEST_F(ObjectPoolCoreTest, WithNoIdleRoomEveryTakeCreatesAndEveryReturnDestroys) {
    ActiveRestoreObjectPool<int> pool(factory, 0);
    // With a limit of 0 there is no room for this one. That is why the first object created below,
    // by Take, is number 1.
    pool.AddObject();
    auto first = pool.Take();
    pool.Restore(first);
    auto second = pool.Take();
    pool.Restore(second);
    EXPECT_EQ(factory->Drain(), (Calls{"create 1 on", "destroy 1", "create 2 on", "destroy 2"}));
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(ObjectPoolCoreTest, ObjectsWhoseCheckersSayDoneComeBackInHandOutOrder) {
    ActiveRestoreObjectPool<int> pool(factory, 10);
    std::vector<Flag> flags(4);
    std::vector<ActiveRestoreObjectPool<int>::Wrapper> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool.Take());
    // Restore with an argument sets the wrapper's checker; without one it returns it. flags[i]
    // belongs to object i + 1.
    for (int i = 0; i < 4; ++i) out[i]->Restore(&flags[i]);  // the fifth never gets a checker
    factory->Drain();

    pool.CheckRestore();
    EXPECT_TRUE(factory->Drain().empty()) << "nothing is done yet";

    // Flags 0, 2 and 3 stand for objects 1, 3 and 4. They are set out of order to show that the
    // walk follows the hand-out order. Objects 2 and 5 stay out.
    flags[3].done = flags[0].done = flags[2].done = true;
    pool.CheckRestore();
    EXPECT_EQ(factory->Drain(), (Calls{"hide 1", "hide 3", "hide 4"}));
    EXPECT_EQ(pool.ActiveCount(), 2);
    EXPECT_EQ(pool.Take()->Get(), 1) << "back in hand-out order, so reused in it";

    // flags[0] still says done. Had object 1 kept its old checker when it was handed out again, it
    // would go straight back here.
    pool.CheckRestore();
    EXPECT_EQ(pool.ActiveCount(), 3) << "the fresh wrapper has no checker and stays out";
}

// Hiding an object runs its hooks, which may give back or take others while the pool walks
// its list: the walk still reaches every wrapper that is done, once.
TEST_F(ObjectPoolCoreTest, GivingBackAndTakingDuringTheWalkMissesNothing) {
    ActiveRestoreObjectPool<int> pool(factory, 10);
    std::vector<Flag> flags(5);
    std::vector<ActiveRestoreObjectPool<int>::Wrapper> out;
    for (int i = 0; i < 5; ++i) {
        out.push_back(pool.Take());
        out.back()->Restore(&flags[i]);
    }
    flags[2].done = flags[3].done = true;
    ActiveRestoreObjectPool<int>::Wrapper late;
    // Runs while object 3 is being hidden, before 3 has joined the idle list; that is why the Take
    // below gets 1 and not 3. Hiding 1 calls this hook again, and the first line ends that nested
    // call.
    factory->onHide = [&](int t) {
        if (t != 3) return;
        pool.Restore(out[0]);  // one ahead of the walk, not done
        late = pool.Take();    // the one just given back, out again
        late->Restore(&flags[0]);
    };
    factory->Drain();

    pool.CheckRestore();
    EXPECT_EQ(factory->Drain(), (Calls{"hide 3", "hide 1", "show 1", "hide 4"}));
    // Five were out; 3, 1 and 4 came back and 1 went out again: 5 - 3 + 1 = 3.
    EXPECT_EQ(pool.ActiveCount(), 3);

    factory->onHide = nullptr;
    flags[0].done = flags[4].done = true;
    pool.CheckRestore();
    // Object 1 was taken again during the walk, so its new wrapper stands behind that of 5
    // although its number is lower.
    EXPECT_EQ(factory->Drain(), (Calls{"hide 5", "hide 1"})) << "still in hand-out order";
    pool.Restore(out[0]);
    pool.Restore(late);
    EXPECT_TRUE(factory->Drain().empty()) << "given back already";
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(pool.IdleCount(), 4);
}

TEST_F(ObjectPoolCoreTest, AWrapperForgetsACheckerThatIsDestroyed) {
    ActiveRestoreObjectPool<int> pool(factory, 10);
    auto wrapper = pool.Take();
    {
        // The flag dies at the end of this block while its wrapper is still out. A wrapper that
        // kept the bare address would make CheckRestore call into a dead object.
        Flag flag;
        flag.done = true;
        wrapper->Restore(&flag);
        EXPECT_EQ(wrapper->Restore(), &flag);
    }
    EXPECT_EQ(wrapper->Restore(), nullptr);
    pool.CheckRestore();
    EXPECT_EQ(pool.ActiveCount(), 1) << "no checker left to say it is done";

    Flag copied;
    copied.done = true;
    wrapper->Restore(&copied);
    {
        // If the end of the copy also cut the link to `copied`, the wrapper would have no checker
        // and the count below would stay 1.
        Flag copy = copied;  // a copy lives and dies on its own
    }
    pool.CheckRestore();
    EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(ObjectPoolCoreTest, ClearDestroysIdleThenHandedOutObjectsAndKeepsTheCount) {
    ActiveRestoreObjectPool<int> pool(factory, 10);
    pool.AddObject();  // 1
    pool.AddObject();  // 2
    auto a = pool.Take(), b = pool.Take(), c = pool.Take();  // 1, 2, 3
    pool.Restore(b);
    factory->Drain();

    // Object 2 is the idle one, so it goes first; 1 and 3 follow in hand-out order. The count of
    // those out stays at 2, although both are destroyed.
    pool.Clear();
    EXPECT_EQ(factory->Drain(), (Calls{"destroy 2", "destroy 1", "destroy 3"}));
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(pool.ActiveCount(), 2);
    EXPECT_EQ(a->Get(), 1) << "a wrapper held by its taker stays readable";

    pool.Restore(a);
    pool.CheckRestore();
    EXPECT_TRUE(factory->Drain().empty()) << "a cleared object is not taken back";
    EXPECT_EQ(pool.IdleCount(), 0);
}

TEST_F(ObjectPoolCoreTest, GivingBackTwiceNeverHandsOneObjectOutTwice) {
    ActiveRestoreObjectPool<int> pool(factory, 10);
    auto first = pool.Take();  // 1
    pool.Restore(first);
    auto second = pool.Take();  // 1 again, now with another taker
    factory->Drain();
    // `first` and `second` hold the same number, so the pool has to tell wrappers apart and not
    // objects. Had it accepted the stale one, 1 would be idle again and the Take below would give
    // it to a second taker.
    pool.Restore(first);  // stale
    EXPECT_TRUE(factory->Drain().empty());
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_NE(pool.Take()->Get(), second->Get());

    BaseObjectPool<int> base(factory, 10);
    // The factory has already made 1 and 2 for the other pool, so this one is 3.
    base.Restore(base.Take());  // 3 idles
    factory->Drain();
    // This pool has no wrappers, just the number. A second return must neither list 3 twice nor
    // push the active count below zero.
    base.Restore(3);
    EXPECT_TRUE(factory->Drain().empty());
    EXPECT_EQ(base.IdleCount(), 1);
    EXPECT_EQ(base.ActiveCount(), 0);
}

TEST_F(ObjectPoolCoreTest, APoolDestroysWhatItMadeWhenItGoes) {
    {
        ActiveRestoreObjectPool<int> pool(factory, 10);
        pool.AddObject();
        auto out = pool.Take();
        pool.AddObject();
        factory->Drain();
    }
    // The same order as Clear: the idle object 2 first, then 1, which is still out.
    EXPECT_EQ(factory->Drain(), (Calls{"destroy 2", "destroy 1"}));
}
