// The event hub: order, duplicates, changes during a raise, receivers that leave.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/core/player_system.h"

using game::PlayerSystem;

namespace {

// A test receiver that writes its name to a shared journal, so the order of the calls can be
// compared as a list. It can also change the subscriptions from inside its own handler. The tests
// fill it by position, as in {&journal, "first", &late, &victim}: the third value is added during
// the raise and the fourth removed, so keep the field order.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    Listener* addDuringRaise = nullptr;
    Listener* removeDuringRaise = nullptr;

    void PlayerSystem_EventRefreshCoin() {
        journal->push_back(name);
        if (addDuringRaise) PlayerSystem::EventRefreshCoin.Subscribe(addDuringRaise, &Listener::PlayerSystem_EventRefreshCoin);
        if (removeDuringRaise)
            PlayerSystem::EventRefreshCoin.Unsubscribe(removeDuringRaise, &Listener::PlayerSystem_EventRefreshCoin);
    }
    // A second operation on the same receiver. Its entry reads "a other", which tells it apart
    // from the "a" of the main handler.
    void Other() { journal->push_back(name + " other"); }
};

// The events are static members of PlayerSystem, shared by the whole process. Resetting on both
// sides of a test keeps subscriptions to a finished test's local listeners away from the next one,
// and lets tests compare Count() with exact numbers.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerSystem::ResetForTests(); }
    void TearDown() override { PlayerSystem::ResetForTests(); }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndDuplicatesRunTwice) {
    Listener a{&journal, "a"}, b{&journal, "b"};
    PlayerSystem::OnRefreshCoin();  // nobody listens: nothing happens
    PlayerSystem::EventRefreshCoin.Subscribe(&a, &Listener::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshCoin.Subscribe(&b, &Listener::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshCoin.Subscribe(&a, &Listener::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshCoin.Subscribe(&a, &Listener::Other);
    PlayerSystem::OnRefreshCoin();
    // Four subscriptions give four calls: the hub does not merge the two equal handlers of a, and
    // it calls them in the places where they were added.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a", "a other"}));

    // One unsubscribe takes away the most recently added equal handler only.
    journal.clear();
    PlayerSystem::EventRefreshCoin.Unsubscribe(&a, &Listener::PlayerSystem_EventRefreshCoin);
    PlayerSystem::OnRefreshCoin();
    // The list was a, b, a, a other. Taking the latest equal handler removes the third entry;
    // taking the first would have left b, a, a other.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a other"}));

    // Removing what is not there changes nothing; the same receiver with another operation is
    // another handler.
    journal.clear();
    Listener c{&journal, "c"};
    PlayerSystem::EventRefreshCoin.Unsubscribe(&c, &Listener::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshCoin.Unsubscribe(&b, &Listener::Other);
    PlayerSystem::OnRefreshCoin();
    // The three left are a, b and a other. Neither unsubscribe matched both the receiver and the
    // operation of an entry.
    EXPECT_EQ(journal.size(), 3u);
}

// The first listener adds one receiver and removes another while the event is being raised, which
// covers both kinds of change in one pass.
TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Listener late{&journal, "late"};
    Listener victim{&journal, "victim"};
    Listener first{&journal, "first", &late, &victim};
    PlayerSystem::EventRefreshCoin.Subscribe(&first, &Listener::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshCoin.Subscribe(&victim, &Listener::PlayerSystem_EventRefreshCoin);
    PlayerSystem::OnRefreshCoin();
    // The victim still runs although it was unsubscribed before its turn. A receiver that is
    // removed during a raise must therefore stay alive until that raise ends.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "victim"})) << "the raise keeps the list it began with";
    journal.clear();
    // Without this the second raise would subscribe late once more and try to remove victim again.
    first.addDuringRaise = first.removeDuringRaise = nullptr;
    PlayerSystem::OnRefreshCoin();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventTest, ArgumentsReachTheHandler) {
    // The two floats have different values, so swapped arguments would show up as a wrong speed
    // and gravity.
    struct Jumper {
        float speed = 0, gravity = 0;
        bool jumping = false;
        void PlayerSystem_EventJump(float s, bool j, float g) { speed = s, jumping = j, gravity = g; }
    } jumper;
    PlayerSystem::EventJump.Subscribe(&jumper, &Jumper::PlayerSystem_EventJump);
    PlayerSystem::OnJump(6.5f, true, -20.0f);
    EXPECT_FLOAT_EQ(jumper.speed, 6.5f);
    EXPECT_TRUE(jumper.jumping);
    EXPECT_FLOAT_EQ(jumper.gravity, -20.0f);
}

namespace {

// A scene component that follows the rule: subscribe when created, unsubscribe when destroyed.
class PointUpListener : public engine::Component {
public:
    // Static, so the count can still be read after the component has been destroyed.
    static inline int calls = 0;
    // When set, the component skips its unsubscribe and leaves a handler behind. It can be set
    // after AddComponent because it is read only in OnDestroyed.
    bool forgetToLeave = false;
    void PlayerSystem_EventPointUp() { ++calls; }

protected:
    void OnCreated() override { PlayerSystem::EventPointUp.Subscribe(this, &PointUpListener::PlayerSystem_EventPointUp); }
    void OnDestroyed() override {
        if (!forgetToLeave) PlayerSystem::EventPointUp.Unsubscribe(this, &PointUpListener::PlayerSystem_EventPointUp);
    }
};

}  // namespace

TEST_F(EventTest, AComponentThatLeavesWithItsSceneLeavesNoHandler) {
    engine::World world;
    auto* listener = world.CreateObject("Car")->AddComponent<PointUpListener>();
    PlayerSystem::OnPointUp();
    EXPECT_EQ(PointUpListener::calls, 1);
    // The count is checked only after a frame has run, so the world has had its chance to finish
    // the destruction and call OnDestroyed.
    world.Destroy(&listener->Object());
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(PlayerSystem::EventPointUp.Count(), 0u);
}

#ifdef NDEBUG
// With NDEBUG defined, a raise skips the handler left behind and logs a message instead of
// stopping the program. The counter is static, so it is zeroed first.
TEST_F(EventTest, AHandlerOfADestroyedReceiverIsNeverCalled) {
    engine::World world;
    PointUpListener::calls = 0;
    auto* listener = world.CreateObject("Leaky")->AddComponent<PointUpListener>();
    listener->forgetToLeave = true;
    world.Destroy(&listener->Object());
    world.RunFrame(1.0 / 60);
    engine::LogCapture log;
    PlayerSystem::OnPointUp();  // would touch freed memory if it were called
    EXPECT_EQ(PointUpListener::calls, 0);
    EXPECT_TRUE(log.Contains("destroyed receiver"));
}
#else
// Without NDEBUG the same raise ends the process. The whole setup sits inside EXPECT_DEATH, which
// runs it in a child process, so neither the world nor the handler left behind reaches the other
// tests.
TEST_F(EventTest, AHandlerOfADestroyedReceiverStopsADebugBuild) {
    EXPECT_DEATH(
        {
            engine::World world;
            auto* listener = world.CreateObject("Leaky")->AddComponent<PointUpListener>();
            listener->forgetToLeave = true;
            world.Destroy(&listener->Object());
            world.RunFrame(1.0 / 60);
            PlayerSystem::OnPointUp();
        },
        "destroyed receiver");
}
#endif

namespace {

// A panel-like pair: the base class owns the handler and removes it in its own destroyed
// hook, while the derived class subscribed it under its own type.
class CoinLabelBase : public engine::Component {
public:
    int shown = 0;
    void PlayerSystem_EventRefreshCoin() { ++shown; }

protected:
    void OnDestroyed() override {
        PlayerSystem::EventRefreshCoin.Unsubscribe(this, &CoinLabelBase::PlayerSystem_EventRefreshCoin);
    }
};

// The subscription passes a CoinLabel pointer, the removal a CoinLabelBase pointer. The handler is
// inherited, so both names mean the same function, and the hub has to see one handler in both.
class CoinLabel final : public CoinLabelBase {
protected:
    void OnCreated() override { PlayerSystem::EventRefreshCoin.Subscribe(this, &CoinLabel::PlayerSystem_EventRefreshCoin); }
};

// The handler is const, so what it records must be mutable. Holding the shared pointer keeps the
// row alive after the raise.
struct ConstReader {
    mutable int seen = 0;
    mutable game::WeaponReferencePtr last;
    void PlayerSystem_EventShowCurrentGunShadow(const game::WeaponReferencePtr& reference) const {
        ++seen;
        last = reference;
    }
};

}  // namespace

TEST_F(EventTest, AHandlerIsRemovedWhateverTypeItWasNamedUnder) {
    engine::World world;
    auto* label = world.CreateObject("Coin")->AddComponent<CoinLabel>();
    PlayerSystem::OnRefreshCoin();
    EXPECT_EQ(label->shown, 1);
    EXPECT_EQ(PlayerSystem::EventRefreshCoin.CountFor(label), 1u);
    EXPECT_EQ(PlayerSystem::EventRefreshCoin.CountFor(static_cast<engine::Component*>(label)), 1u);

    engine::LogCapture log;
    world.Destroy(&label->Object());
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(PlayerSystem::EventRefreshCoin.Count(), 0u) << "the base hook removed the derived subscription";
    // The log adds to the count check above in debug builds, where an unsubscribe that finds no
    // match is reported.
    EXPECT_FALSE(log.Contains("removed nothing"));
}

TEST_F(EventTest, ConstOperationsAndConstReferenceArgumentsAreHandlers) {
    ConstReader reader;
    auto reference = std::make_shared<game::WeaponReference>();
    reference->ID = 203;
    PlayerSystem::EventShowCurrentGunShadow.Subscribe(&reader, &ConstReader::PlayerSystem_EventShowCurrentGunShadow);
    PlayerSystem::OnShowCurrentGunShadow(reference);
    EXPECT_EQ(reader.seen, 1);
    ASSERT_TRUE(reader.last);
    EXPECT_EQ(reader.last->ID, 203);
    PlayerSystem::EventShowCurrentGunShadow.Unsubscribe(&reader, &ConstReader::PlayerSystem_EventShowCurrentGunShadow);
    EXPECT_EQ(PlayerSystem::EventShowCurrentGunShadow.Count(), 0u);
}

#ifndef NDEBUG
// The receiver is known to the hub but the operation differs, so the message must appear and the
// one real subscription must survive.
TEST_F(EventTest, AnUnsubscribeThatRemovesNothingIsLoggedInDebugBuilds) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    engine::LogCapture log;
    PlayerSystem::EventRefreshCoin.Subscribe(&a, &Listener::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshCoin.Unsubscribe(&a, &Listener::Other);  // another operation: not there
    EXPECT_TRUE(log.Contains("removed nothing"));
    EXPECT_EQ(PlayerSystem::EventRefreshCoin.Count(), 1u);
}
#endif
