/*
 * Checks how an Animator moves through the states of an AnimatorController: transitions, exit
 * times, triggers, clip events, behaviours, Play calls and warnings for bad names. A typical test
 * builds a controller in code, attaches it to a game object, steps time, then reads back the
 * current state and the events raised. Time moves in two ways: Frames runs whole world frames and
 * so obeys timeScale, while Advance steps one animator directly by the given seconds. Animators
 * made through AddAnimator log their events in the fixture's fired list; those added straight to a
 * new object do not.
 */
#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"

using namespace engine;
using animtest::AnimatorFixture;

namespace {

// Idle (looping 1 s) <-> Attack (1 s, event "Impact" at 0.5 s): any state goes to
// Attack on the trigger, Attack returns to Idle at its end.
std::shared_ptr<AnimatorController> AttackController() {
    auto idle = AnimationClip::Create("IdleClip", 1.0f, true);
    auto attack = AnimationClip::Create("AttackClip", 1.0f, false);
    // Halfway through a 1 s clip, so the event time in seconds and the normalized time are both
    // 0.5. The 7 is the integer that handlers receive with the event.
    attack->AddEvent(0.5f, "Impact", 7);
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Attack");
    // An animator starts in the state that was added first, so Idle has to be added before Attack.
    c->AddState("Idle", idle);
    c->AddState("Attack", attack);
    c->AddAnyStateTransition("Attack").If("Attack");
    // With no condition attached, the exit time alone decides: 1.0 is a fraction of the clip, so
    // Attack is left once it has played through.
    c->AddTransition("Attack", "Idle").ExitTime(1.0f);
    return c;
}

// Logs behaviour calls as "enter:State", "exit:State".
struct Recorder : StateMachineBehaviour {
    // Borrowed from the test, which must keep the vector alive for as long as a behaviour can
    // still be called. Every instance made from the same controller writes to the same vector.
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
        log->push_back("enter:" + std::string(info.name));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
        log->push_back("exit:" + std::string(info.name));
    }
};

// Plays another state from inside OnStateEnter.
struct Redirect : StateMachineBehaviour {
    std::string target;
    explicit Redirect(std::string t) : target(std::move(t)) {}
    // This calls back into the animator while it is still entering a state, so the state machine
    // has to cope with a nested state change here.
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.Play(target); }
};

class AnimatorStateMachineTest : public AnimatorFixture {};

} // namespace

TEST_F(AnimatorStateMachineTest, TriggerReachesStateAndEventFiresOnScaledTime) {
    world.time().timeScale = 0.5f;
    Animator* a = AddAnimator(AttackController());
    std::vector<int> impactParams;
    a->AddEventHandler("Impact", [&](const AnimationEvent& e) { impactParams.push_back(e.intParameter); });
    static constexpr int kAttack = Animator::StringToHash("Attack");
    a->SetTrigger(kAttack);

    // Attack gets the whole time of the frame that takes the transition, so this frame counts
    // towards the event: 1 + 62 = 63 frames give 63/128 s of clip time, just short of 0.5, and the
    // 64th lands exactly on it.
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Attack"));
    EXPECT_FALSE(a->GetBool("Attack")) << "a taken transition consumes its trigger";

    // 0.5 s of clip time at time scale 0.5 is 1 s of real time: 64 frames.
    Frames(62);
    EXPECT_EQ(FiredCount("Impact"), 0);
    Frames(1);
    EXPECT_EQ(FiredCount("Impact"), 1);
    EXPECT_EQ(impactParams, std::vector<int>{7});
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);

    // Back to Idle exactly when the clip ends, without firing again.
    Frames(63);
    // 127 frames so far make 127/128 s of clip time, one step short of the end. Two more frames
    // pass 1.0 and leave Attack.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Attack"));
    Frames(2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(FiredCount("Impact"), 1);
}

TEST_F(AnimatorStateMachineTest, TimeScaleZeroFreezesAndDisabledAnimatorDoesNotAdvance) {
    Animator* a = AddAnimator(AttackController());
    a->SetTrigger("Attack");
    Frames(16); // 0.25 s into Attack
    // An assertion rather than an expectation, because all later checks measure from this 0.25 and
    // mean nothing if it is wrong.
    ASSERT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);

    world.time().timeScale = 0.0f;
    Frames(100);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    // Time runs normally again before the animator is disabled, so the second freeze can only come
    // from the enabled flag.
    world.time().timeScale = 1.0f;

    a->SetEnabled(false);
    Frames(100);
    a->Advance(1.0f); // direct steps are ignored too
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    EXPECT_EQ(FiredCount("Impact"), 0);

    // Time missed while disabled is not made up: 16 more frames lead from 0.25 to 0.5, which is
    // also where Impact sits, so it fires now and only once.
    a->SetEnabled(true);
    Frames(16);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_EQ(FiredCount("Impact"), 1);
}

TEST_F(AnimatorStateMachineTest, ExitTimeCarriesTheRestOfALongStepThroughChainedStates) {
    auto clipA = AnimationClip::Create("A", 0.5f);
    clipA->AddEvent(0.4f, "EndA");
    auto clipB = AnimationClip::Create("B", 0.5f);
    clipB->AddEvent(0.0f, "StartB");
    // This event sits exactly on B's exit point, so it must be raised before the transition leaves
    // B.
    clipB->AddEvent(0.5f, "EndB");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("A", clipA);
    c->AddState("B", clipB);
    c->AddState("C", AnimationClip::Create("C", 1.0f, true));
    c->AddTransition("A", "B").ExitTime(1.0f);
    c->AddTransition("B", "C").ExitTime(1.0f);
    Animator* a = AddAnimator(c);

    // One step crosses two transitions: A uses 0.5 s, B uses 0.5 s, and the remaining 0.2 s are
    // spent in C, whose clip lasts 1 s, giving 0.2 normalized. Events of the states passed on the
    // way still fire, in time order.
    a->Advance(1.2f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("C"));
    EXPECT_NEAR(info.normalizedTime, 0.2f, 1e-5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"EndA", "StartB", "EndB"}));
}

// On a looping state the exit fraction comes round once in every loop, at 0.75, 1.75 and so on. A
// condition that turns true after one pass must wait for the next; leaving at once would ignore
// the exit time.
TEST_F(AnimatorStateMachineTest, ExitTimeOnALoopingStateWaitsForTheNextPassOfItsFraction) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go");
    c->AddState("Loop", AnimationClip::Create("Loop", 1.0f, true));
    c->AddState("Next");
    c->AddTransition("Loop", "Next").If("Go").ExitTime(0.75f);
    Animator* a = AddAnimator(c);

    a->Advance(0.8f); // passes 0.75 while Go is false
    a->SetBool("Go", true);
    a->Advance(0.5f); // 1.3: not yet at 1.75
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Loop"));
    a->Advance(0.5f); // passes 1.75 and spends the remaining 0.05 s in Next
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Next"));
    EXPECT_NEAR(info.normalizedTime, 0.05f, 1e-5f); // an empty state lasts 1 s
}

TEST_F(AnimatorStateMachineTest, AnyStateTransitionRestartsTheStateOnlyWhenAllowed) {
    // Both settings run the same steps, each on a new object and controller, so nothing carries
    // over from the first pass.
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf ? "canTransitionToSelf" : "no transition to self");
        auto c = std::make_shared<AnimatorController>();
        c->AddTrigger("Hit");
        c->AddState("Idle");
        c->AddState("Hit", AnimationClip::Create("HitClip", 1.0f));
        c->AddAnyStateTransition("Hit").If("Hit").ToSelf(toSelf);
        GameObject* go = GameObject::Create("Target");
        Animator* a = go->AddComponent<Animator>(c);

        a->SetTrigger("Hit");
        a->Advance(0.25f);
        ASSERT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Hit"));
        // Set again while Hit is already playing. Without ToSelf the state just plays on, 0.25 +
        // 0.25 = 0.5; with it the state restarts and the second step alone counts, giving 0.25.
        a->SetTrigger("Hit");
        a->Advance(0.25f);
        EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, toSelf ? 0.25f : 0.5f);
        // An unused trigger stays set until a transition takes it or it is reset.
        EXPECT_EQ(a->GetBool("Hit"), !toSelf);
        a->ResetTrigger("Hit");
        EXPECT_FALSE(a->GetBool("Hit"));
    }
}

TEST_F(AnimatorStateMachineTest, ConditionsOnEachParameterKind) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    // One row of the table: a parameter kind, the condition on it, the value written and whether
    // the transition from A to B should follow. Threshold and value are floats for every kind; int
    // rows use whole numbers, so the cast below loses nothing.
    struct Case {
        const char* what;
        T type;
        M mode;
        float threshold;
        float value; // set on the parameter (bools: nonzero is true)
        bool expectTaken;
    };
    const Case cases[] = {
        {"bool true, If", T::Bool, M::If, 0, 1, true},
        {"bool false, If", T::Bool, M::If, 0, 0, false},
        {"bool false, IfNot", T::Bool, M::IfNot, 0, 0, true},
        {"bool true, IfNot", T::Bool, M::IfNot, 0, 1, false},
        {"float above", T::Float, M::Greater, 0.5f, 0.6f, true},
        {"float equal is not greater", T::Float, M::Greater, 0.5f, 0.5f, false},
        {"float below", T::Float, M::Less, 0.5f, 0.4f, true},
        {"float equal is not less", T::Float, M::Less, 0.5f, 0.5f, false},
        {"int equals", T::Int, M::Equals, 2, 2, true},
        {"int differs", T::Int, M::Equals, 2, 3, false},
        {"int not equal", T::Int, M::NotEqual, 2, 3, true},
        {"int equal", T::Int, M::NotEqual, 2, 2, false},
        {"int greater", T::Int, M::Greater, 2, 3, true},
        {"int not greater", T::Int, M::Greater, 2, 2, false},
        {"int less", T::Int, M::Less, 2, 1, true},
        {"int not less", T::Int, M::Less, 2, 2, false},
        {"trigger set", T::Trigger, M::If, 0, 1, true},
        {"trigger unset", T::Trigger, M::If, 0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = std::make_shared<AnimatorController>();
        switch (k.type) {
        case T::Bool:
            // If starts from false and IfNot from true, so the rows that expect the transition
            // pass only when SetBool really changes the parameter.
            c->AddBool("P", k.mode == M::IfNot); // the default the condition rejects
            break;
        case T::Float:
            c->AddFloat("P");
            break;
        case T::Int:
            c->AddInt("P");
            break;
        case T::Trigger:
            c->AddTrigger("P");
            break;
        }
        c->AddState("A");
        c->AddState("B");
        // The condition is pushed directly, not through If, Greater or Equals, so that the mode
        // can come from the table.
        c->AddTransition("A", "B").conditions.push_back({k.mode, "P", k.threshold});
        Animator* a = GameObject::Create("Case")->AddComponent<Animator>(c);
        switch (k.type) {
        case T::Bool:
            a->SetBool("P", k.value != 0.0f);
            break;
        case T::Float:
            a->SetFloat("P", k.value);
            break;
        case T::Int:
            a->SetInteger("P", static_cast<int>(k.value));
            break;
        case T::Trigger:
            // A trigger can only be raised, not written with a value, so the unset row leaves it
            // alone.
            if (k.value != 0.0f) a->SetTrigger("P");
            break;
        }
        // A single short step is enough, because a transition without an exit time is taken as
        // soon as its conditions hold.
        a->Advance(kFrame);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo().IsName("B"), k.expectTaken);
    }
}

// Transitions that failed are not looked at again until a parameter or the state
// changes: every way of changing either must still be seen on the next step.
TEST_F(AnimatorStateMachineTest, TransitionsThatFailedSeeTheNextChangeOfParametersOrState) {
    // The states form a ring, A to B to C to D to A, and each link depends on something different:
    // a float, an int, the clip's end, then a bool together with a trigger. Walking round it
    // covers each kind of change that must cause a new look at the transitions.
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed");
    c->AddInt("Mode");
    c->AddBool("Armed");
    c->AddTrigger("Go");
    c->AddState("A");
    c->AddState("B");
    c->AddState("C", AnimationClip::Create("CClip", 0.5f, false));
    c->AddState("D");
    c->AddTransition("A", "B").Greater("Speed", 0.5f);
    c->AddTransition("B", "C").Equals("Mode", 2);
    c->AddTransition("C", "D").ExitTime(1.0f); // timed: taken with the parameters unchanged
    c->AddTransition("D", "A").If("Armed").If("Go");
    Animator* a = GameObject::Create("Cached")->AddComponent<Animator>(c);
    auto in = [&](const char* state) { return a->GetCurrentAnimatorStateInfo().IsName(state); };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            a->Advance(kFrame);
    };

    frames(3);
    // Equal to the threshold, and Greater is strict, so A must still hold after this write.
    a->SetFloat("Speed", 0.5f); // a write that leaves the condition false
    frames(2);
    ASSERT_TRUE(in("A"));
    a->SetFloat("Speed", 0.75f);
    frames(1);
    ASSERT_TRUE(in("B"));
    a->SetInteger("Mode", 2);
    frames(1);
    ASSERT_TRUE(in("C"));
    // 40 frames are 0.625 s. No parameter is written meanwhile, so an animator that waited for a
    // parameter change before looking again would stay in C.
    frames(40); // past the 0.5 s clip
    ASSERT_TRUE(in("D"));
    // Clears the conditions out of A and B before the ring closes; otherwise the machine could run
    // on past A once it gets there.
    a->SetFloat("Speed", 0.0f);
    a->SetInteger("Mode", 0);
    a->SetTrigger("Go");
    // Both conditions must hold together. A trigger whose transition fails on another condition
    // must not be used up, or arming later would have no effect.
    frames(3); // "Armed" is still false: the trigger waits
    ASSERT_TRUE(in("D"));
    a->SetBool("Armed", true);
    frames(1);
    ASSERT_TRUE(in("A"));
    EXPECT_FALSE(a->GetBool("Go")); // the transition took the trigger
    // A state entered by Play, the parameters unchanged since the last failure.
    a->Play("D");
    a->SetFloat("Speed", 0.75f); // nothing out of D reads it
    frames(2);
    ASSERT_TRUE(in("D"));
    // Speed was raised while D was current, where it matters to no transition. The failure
    // remembered for D must not be applied to A, whose condition already holds.
    a->Play("A");
    frames(1);
    EXPECT_TRUE(in("B")); // and no further: Mode is 0
}

TEST_F(AnimatorStateMachineTest, PlayStartsAtANormalizedTimeAndSkipsEarlierEvents) {
    Animator* a = AddAnimator(AttackController());
    // Starts beyond the event at 0.5, so Impact is skipped and not caught up on: this step ends at
    // 0.9, the next would reach 1.1 and so passes the end.
    a->Play("Attack", 0, 0.6f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.6f);
    a->Advance(0.3f);
    EXPECT_EQ(FiredCount("Impact"), 0);
    a->Advance(0.2f); // reaches the end at 1.0 and goes back to Idle
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));

    // An event exactly at the start time fires on the first step.
    a->Play("Attack", -1, 0.5f);
    a->Advance(kFrame);
    // The list has not been cleared, so a total of 1 also confirms that the first playthrough
    // raised nothing.
    EXPECT_EQ(FiredCount("Impact"), 1);

    // Playing the current state restarts it; a speed of 0 holds it (a scrubbed pose).
    a->speed = 0.0f;
    a->Play("Attack", 0, 0.25f);
    a->Advance(1.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);

    // The same unknown name twice gives one warning, and the state that was playing stays current.
    // The log is emptied before each test, so the count covers this whole test.
    a->Play("Missing");
    a->Play("Missing");
    EXPECT_EQ(Log::Count(Log::Level::Warning), 1);
    EXPECT_TRUE(Log::Contains("Missing", Log::Level::Warning));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Attack"));
}

TEST_F(AnimatorStateMachineTest, IsPlayingNamesTheClipOfLayerZero) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Walk");
    c->AddState("Idle", AnimationClip::Create("Idle", 1.0f, true));
    // State and clip have different names here so that a lookup by the wrong one shows up.
    c->AddState("Run", AnimationClip::Create("FastRun", 0.5f, true)).Tag("Moving");
    c->AddAnyStateTransition("Run").If("Walk");
    Animator* a = AddAnimator(c);

    // Holds before any frame has run: the starting state can already be queried on a new animator.
    EXPECT_TRUE(a->IsPlaying("Idle"));
    EXPECT_FALSE(a->IsPlaying("FastRun"));
    a->SetTrigger("Walk");
    Frames(1);
    EXPECT_TRUE(a->IsPlaying("FastRun"));
    EXPECT_FALSE(a->IsPlaying("Run")) << "the state's name is not its clip's";
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Run"));
    EXPECT_TRUE(info.IsTag("Moving"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
}

TEST_F(AnimatorStateMachineTest, BehavioursSeeExitBeforeEnterIncludingRedirects) {
    std::vector<std::string> log;
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Go");
    c->AddTrigger("Bounce");
    c->AddState("Idle").AddBehaviour<Recorder>(&log);
    c->AddState("Walk").AddBehaviour<Recorder>(&log);
    auto& hop = c->AddState("Hop");
    hop.AddBehaviour<Recorder>(&log);
    // Added after the Recorder on purpose. Behaviours run in the order they were added, so
    // "enter:Hop" is logged before the redirect causes "exit:Hop".
    hop.AddBehaviour<Redirect>(std::string("Idle"));
    c->AddTransition("Idle", "Walk").If("Go");
    c->AddAnyStateTransition("Hop").If("Bounce");
    Animator* a = AddAnimator(c);

    a->SetTrigger("Go");
    Frames(1);
    // The starting state gets its enter call as well, ahead of the first transition.
    EXPECT_EQ(log, (std::vector<std::string>{"enter:Idle", "exit:Idle", "enter:Walk"}));

    log.clear();
    a->SetTrigger("Bounce"); // Hop's second behaviour plays Idle at once
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"exit:Walk", "enter:Hop", "exit:Hop", "enter:Idle"}));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));

    // Each animator has its own behaviour instances.
    Animator* other = GameObject::Create("Other")->AddComponent<Animator>(c);
    EXPECT_NE(other->GetBehaviour<Recorder>(), nullptr);
    EXPECT_NE(other->GetBehaviour<Recorder>(), a->GetBehaviour<Recorder>());
}

TEST_F(AnimatorStateMachineTest, LoopingClipFiresEachEventOncePerLoopEvenAcrossOneLongStep) {
    auto loop = AnimationClip::Create("Loop", 0.5f, true);
    loop->AddEvent(0.25f, "Mid");
    // Added after the later event, yet expected first: events fire by clip time, not by the order
    // of the AddEvent calls.
    loop->AddEvent(0.0f, "Start");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", loop);
    Animator* a = AddAnimator(c);

    Frames(64); // (0, 1] s: starts at 0, 0.5, 1.0; middles at 0.25, 0.75
    EXPECT_EQ(fired, (std::vector<std::string>{"Start", "Mid", "Start", "Mid", "Start"}));

    fired.clear();
    // Raises the limit on a frame's length so that the 2 s frame below is not cut short.
    world.time().maximumDeltaTime = 10.0f;
    world.Frame(2.0f); // one frame over (1, 3]: four loops
    EXPECT_EQ(fired,
              (std::vector<std::string>{"Mid", "Start", "Mid", "Start", "Mid", "Start", "Mid", "Start"}));
    // Normalized time keeps counting loops instead of wrapping to 0..1: 3 s of a 0.5 s clip is
    // 6.0.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 6.0f);
}

TEST_F(AnimatorStateMachineTest, EventHandlerThatSwitchesStateStopsTheOldClipsEvents) {
    auto clip = AnimationClip::Create("Combo", 1.0f);
    clip->AddEvent(0.2f, "First");
    clip->AddEvent(0.4f, "Second");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle");
    c->AddState("Combo", clip);
    Animator* a = AddAnimator(c);
    // The step below covers both events, 0.2 and 0.4. Switching to Idle on the first must drop the
    // second, since its clip is no longer playing.
    a->AddEventHandler("First", [a](const AnimationEvent&) { a->Play("Idle"); });
    // Removes the handlers while they are being called, itself included. It still has to run after
    // the handler before it has changed the state, or the second round would redirect again.
    a->AddEventHandler("First", [a](const AnimationEvent&) { a->RemoveEventHandlers("First"); });

    a->Play("Combo");
    a->Advance(0.5f);
    EXPECT_EQ(fired, std::vector<std::string>{"First"});
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));

    fired.clear();
    a->Play("Combo");
    a->Advance(0.5f); // the removed handlers no longer redirect
    EXPECT_EQ(fired, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(AnimatorStateMachineTest, SpeedParameterAndAnimatorSpeedScaleStateTime) {
    auto clip = AnimationClip::Create("Produce", 1.0f);
    clip->AddEvent(0.5f, "Make");
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed", 1.0f);
    c->AddState("Produce", clip).SpeedParameter("Speed");
    Animator* a = AddAnimator(c);
    a->SetFloat("Speed", 4.0f);
    a->speed = 0.5f;

    // Both speeds multiply: 4 * 0.5 = 2, so 0.24 s of real time is 0.48 s of clip time, just
    // before the event, and 0.02 s more makes 0.52.
    a->Advance(0.24f);
    EXPECT_EQ(FiredCount("Make"), 0);
    a->Advance(0.02f);
    EXPECT_EQ(FiredCount("Make"), 1);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    // Reports the state's own parameter only; the animator's speed of 0.5 is not part of it.
    EXPECT_FLOAT_EQ(info.speedMultiplier, 4.0f);
    EXPECT_NEAR(info.normalizedTime, 0.52f, 1e-5f);
}

TEST_F(AnimatorStateMachineTest, BadNamesWarnOncePerAnimatorAndChangeNothing) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Blend");
    c->AddState("Idle");
    Animator* a = AddAnimator(c);
    a->SetTrigger("Nope");
    a->SetTrigger("Nope");
    a->SetBool("Blend", true); // wrong kind
    a->SetBool("Blend", true);
    // Four bad calls but two distinct mistakes, an unknown name and a wrong kind, each reported
    // once. This is checked before the getter below also uses an unknown name.
    EXPECT_EQ(Log::Count(Log::Level::Warning), 2);
    EXPECT_TRUE(Log::Contains("Nope", Log::Level::Warning));
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.0f);
    EXPECT_EQ(a->GetInteger("Nope"), 0);

    // Swapping the controller rebinds: new parameters at their defaults.
    auto other = std::make_shared<AnimatorController>();
    other->AddInt("Unlock", 3);
    other->AddState("Chest");
    // No step follows: the getters alone must already see the new controller's defaults and
    // starting state.
    a->controller = other;
    EXPECT_EQ(a->GetInteger("Unlock"), 3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Chest"));
}
