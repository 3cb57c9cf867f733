// Trigger contacts of continuous colliders moved by code over long frames: a
// crossing is reported once, enter before exit, even when no frame's pose overlaps.
#include <cmath>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

// Moves a collider past a trigger card by setting positions between long frames, and compares the
// events both sides log with the expected ones. CrossingWorld holds a fresh world, the card, one
// mover and the shared log. The tests run one frame at the starting pose, then move things and run
// more frames, since a sweep needs an earlier pose to start from. One table varies frame time,
// shape and path; the other varies what happens to the mover or the card before the frame.
enum class Shape { Sphere, Box, Capsule };

// One row of the crossing table. The seconds should be a whole number of frames, as the test
// rounds the quotient to a frame count. The card's events are derived from moverEvents.
struct Crossing {
    const char* what;
    float frame;    // seconds per frame
    Shape shape;    // the mover's shape
    float size;     // sphere or capsule radius, box edge
    Vector3 start;  // the mover's first position
    Vector3 motion; // metres per second
    float seconds;  // how long it moves
    V moverEvents;  // what the mover hears, in order, stays left out
};

// An entry names the listener, the event and the other object. Comparing whole vectors checks
// order and count together. These two are defined before the tables because the tables copy them
// during initialization, which follows the order of definition.
const V kEnterExit = {"Mover enter Card", "Mover exit Card"};
const V kEnterOnly = {"Mover enter Card"};

// The card is a 0.4 m box trigger at the origin turned 30 degrees about y.
const std::vector<Crossing> kCrossings = {
    {"runner at 60 fps", 1.0f / 60.0f, Shape::Sphere, 0.3f, {0, 0, -3}, {0, 0, 7.5f}, 0.8f, kEnterExit},
    {"runner at 0.1 s", 0.1f, Shape::Sphere, 0.3f, {0, 0, -3}, {0, 0, 7.5f}, 0.8f, kEnterExit},
    {"runner at 0.25 s", 0.25f, Shape::Sphere, 0.3f, {0, 0, -3}, {0, 0, 7.5f}, 1.0f, kEnterExit},
    {"runner at the 1/3 s cap", 1.0f / 3.0f, Shape::Sphere, 0.3f, {0, 0, -3}, {0, 0, 7.5f}, 1.0f, kEnterExit},
    {"thin box at the cap", 1.0f / 3.0f, Shape::Box, 0.1f, {0.1f, 0, -3}, {0, 0, 7.5f}, 1.0f, kEnterExit},
    {"capsule sideways at 0.25 s",
     0.25f,
     Shape::Capsule,
     0.1f,
     {-3, 0.5f, 0.1f},
     {9, 0, 0},
     1.0f,
     kEnterExit},
    {"diagonal small sphere at 0.25 s",
     0.25f,
     Shape::Sphere,
     0.05f,
     {-2, 0, -2},
     {6, 0, 6},
     0.75f,
     kEnterExit},
    {"fast box through a corner at 0.2 s",
     0.2f,
     Shape::Box,
     0.2f,
     {-3, 0, -2.7f},
     {20, 0, 20},
     0.4f,
     kEnterExit},
    {"stops inside at 0.25 s", 0.25f, Shape::Sphere, 0.3f, {0, 0, -3}, {0, 0, 6}, 0.5f, kEnterOnly},
    {"stops touching at the cap",
     1.0f / 3.0f,
     Shape::Sphere,
     0.1f,
     {0, 0, -2.7f},
     {0, 0, 7.5f},
     1.0f / 3.0f,
     kEnterOnly},
    {"passes beside at 0.25 s", 0.25f, Shape::Sphere, 0.1f, {0.45f, 0, -3}, {0, 0, 7.5f}, 1.0f, {}},
    {"passes over at the cap", 1.0f / 3.0f, Shape::Box, 0.3f, {0, 0.66f, -3}, {0, 0, 7.5f}, 1.0f, {}},
};

// Destroys its own object when something enters it.
struct DestroyOnEnter : Component {
    // The card gets its enter before the mover does, so destroying it here also keeps the mover
    // from hearing an enter.
    void OnTriggerEnter(Collider*) override { Object::Destroy(gameObject()); }
};

// One independent scene per row, so no contact or log entry carries over to the next.
struct CrossingWorld {
    World world;
    // Initialized from world, so it has to be declared after it.
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>(world);
    V log;
    // A plain pointer that does not become null when the card is destroyed. A change that destroys
    // the card must not use it after the next frame.
    GameObject* card = nullptr;
    Transform* mover = nullptr;

    CrossingWorld() {
        card = GameObject::Create("Card");
        card->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
        card->AddComponent<ContactLog>(&log);
        auto* box = card->AddComponent<BoxCollider>();
        box->SetSize({0.4f, 1.0f, 0.4f});
        box->SetTrigger(true);
    }
    // Meant to be called once per world: mover keeps the latest object, and Heard tells objects
    // apart by name alone.
    void AddMover(Shape shape, float size, Vector3 at) {
        GameObject* go = GameObject::Create("Mover");
        go->transform()->SetPosition(at);
        go->AddComponent<ContactLog>(&log);
        switch (shape) {
        case Shape::Sphere:
            go->AddComponent<SphereCollider>()->SetRadius(size);
            break;
        case Shape::Box:
            // Turned by 45 degrees so that an edge, not a face, leads when it moves along z.
            go->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
            go->AddComponent<BoxCollider>()->SetSize({size, size, size});
            break;
        case Shape::Capsule: {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->SetRadius(size);
            c->SetHeight(1.0f);
            c->SetDirection(1);
            break;
        }
        }
        // Looks the collider up by its base type, so it must come after the switch that adds one.
        go->GetComponent<Collider>()->SetContinuous(true);
        mover = go->transform();
    }
    // What one side heard, in order, without stays.
    V Heard(const std::string& side) const {
        V out;
        for (const std::string& e : log)
            if (e.rfind(side + " ", 0) == 0 && e.find(" stay ") == std::string::npos) out.push_back(e);
        return out;
    }
};

TEST(SweptTriggerTest, CrossingIsReportedOnceAtAnyFrameTime) {
    for (const Crossing& c : kCrossings) {
        CrossingWorld w;
        w.AddMover(c.shape, c.size, c.start);
        w.world.Frame(c.frame);
        // Compares the whole log, stays included, so a row that starts in contact fails at once.
        ASSERT_EQ(w.log, V{}) << c.what << ": starts clear of the card";
        // Rounded, not cut off: a quotient such as 0.8 / 0.1 may land just below 8 in float, and
        // truncation would lose the last frame.
        int frames = static_cast<int>(std::lround(c.seconds / c.frame));
        for (int i = 1; i <= frames; ++i) {
            // Computed from the start so that rounding does not add up over frames. The thin box
            // moves 2.5 m per frame, to z = -0.5 and then 2; it is clear of the card at both and
            // crosses in between.
            w.mover->SetPosition(c.start + c.motion * (c.frame * static_cast<float>(i)));
            w.world.Frame(c.frame);
        }
        EXPECT_EQ(w.Heard("Mover"), c.moverEvents) << c.what;
        V cardEvents;
        // Both sides must hear the same sequence, so the card's list is the mover's with the names
        // swapped.
        for (const std::string& e : c.moverEvents)
            cardEvents.push_back(e.find("enter") != std::string::npos ? "Card enter Mover"
                                                                      : "Card exit Mover");
        EXPECT_EQ(w.Heard("Card"), cardEvents) << c.what;
    }
}

TEST(SweptTriggerTest, PassingThroughWithinOneFrameEntersThenExitsInThatFrame) {
    CrossingWorld w;
    w.AddMover(Shape::Sphere, 0.1f, {0, 0, -1.5f});
    w.world.Frame(0.25f);
    // The turned card reaches at most 0.2 * (cos 30 + sin 30), about 0.273, along z, while the
    // sphere's near side is at 0.275. The pose is clear, so the contact has to come from the
    // sweep.
    w.mover->SetPosition({0, 0, 0.375f}); // 7.5 m/s at 0.25 s: never overlapping at a frame's end
    w.world.Frame(0.25f);
    // Moving on must not report the card a second time.
    w.mover->SetPosition({0, 0, 2.25f});
    w.world.Frame(0.25f);
    EXPECT_EQ(w.Heard("Mover"), kEnterExit);
    EXPECT_EQ(w.Heard("Card"), (V{"Card enter Mover", "Card exit Mover"}));
    // A contact that began and ended within a frame must not stay in the list of contacts.
    EXPECT_EQ(w.physics.contactCount(), 0);
    w.log.clear();
    w.world.Frame(0.25f);
    EXPECT_EQ(w.log, V{});
}

// One frame of 0.25 s from a clear start, with something done before it.
struct Change {
    const char* what;
    // A plain function pointer, so the table's lambdas cannot capture and get what they need as
    // arguments.
    void (*act)(CrossingWorld& w, GameObject* card);
    V moverEvents;
};

// The mover is a sphere of radius 0.2 resting at z = -2, with the card at the origin. Unless a row
// says otherwise, moving it to z = 2 takes it right through.
const Change kChanges[] = {
    {"moved 12 m through the card: a jump",
     [](CrossingWorld& w, GameObject*) {
         w.mover->SetPosition({0, 0, 10});
     },
     {}},
    {"moved 9 m through the card: swept",
     [](CrossingWorld& w, GameObject*) {
         // Nine metres in this frame are still swept while the twelve above are taken as a jump,
         // so the limit lies between them.
         w.mover->SetPosition({0, 0, 7});
     },
     kEnterExit},
    {"enabled after being moved through the card",
     [](CrossingWorld& w, GameObject*) {
         w.mover->GetComponent<Collider>()->SetEnabled(false);
         // A frame passes with the collider off, so the move that follows starts from a disabled
         // state rather than a last enabled pose.
         w.world.Frame(0.25f);
         w.mover->SetPosition({0, 0, 2});
         w.mover->GetComponent<Collider>()->SetEnabled(true);
     },
     {}},
    {"activated after being moved through the card",
     [](CrossingWorld& w, GameObject*) {
         w.mover->gameObject()->SetActive(false);
         w.world.Frame(0.25f);
         w.mover->SetPosition({0, 0, 2});
         w.mover->gameObject()->SetActive(true);
     },
     {}},
    {"marked as a placement, then moved through the card",
     [](CrossingWorld& w, GameObject*) {
         w.mover->GetComponent<Collider>()->SkipSweep();
         w.mover->SetPosition({0, 0, 2});
     },
     {}},
    {"moved through the card, then marked as a placement",
     [](CrossingWorld& w, GameObject*) {
         // The mark applies to the coming step whichever call is made first; the row above has the
         // other order.
         w.mover->SetPosition({0, 0, 2});
         w.mover->GetComponent<Collider>()->SkipSweep();
     },
     {}},
    {"not continuous: only its poses count",
     [](CrossingWorld& w, GameObject*) {
         w.mover->GetComponent<Collider>()->SetContinuous(false);
         w.mover->SetPosition({0, 0, 2});
     },
     {}},
    {"the continuous card moved over the resting mover",
     [](CrossingWorld&, GameObject* card) {
         card->GetComponent<Collider>()->SetContinuous(true);
         // The card passes over the mover at z = -2 on its way to -4, so the trigger's own motion
         // is swept too.
         card->transform()->SetPosition({0, 0, -4});
     },
     kEnterExit},
    {"both continuous and moved alongside, never meeting",
     [](CrossingWorld& w, GameObject* card) {
         card->GetComponent<Collider>()->SetContinuous(true);
         card->transform()->SetPosition({0, 0, 2});
         // Both move by 2 m, so they stay 2 m apart. The mover ends where the card was, and
         // sweeping it against the card's old pose would report a false contact.
         w.mover->SetPosition({0, 0, 0});
     },
     {}},
    {"the card enabled after the mover went through it",
     [](CrossingWorld& w, GameObject* card) {
         card->GetComponent<Collider>()->SetEnabled(false);
         w.world.Frame(0.25f);
         w.mover->SetPosition({0, 0, 2});
         card->GetComponent<Collider>()->SetEnabled(true);
     },
     {}},
    {"the card activated after the mover went through it",
     [](CrossingWorld& w, GameObject* card) {
         card->SetActive(false);
         w.world.Frame(0.25f);
         w.mover->SetPosition({0, 0, 2});
         card->SetActive(true);
     },
     {}},
    {"the card created where the mover went through",
     [](CrossingWorld& w, GameObject* card) {
         Object::Destroy(card);
         // Lets the destroyed card go before the new one is made. From here on card must not be
         // used.
         w.world.Frame(0.25f);
         w.mover->SetPosition({0, 0, 2});
         // Has the same name as the first card, so a wrongly reported contact would show up in the
         // mover's events.
         GameObject* late = GameObject::Create("Card");
         late->AddComponent<ContactLog>(&w.log);
         late->AddComponent<BoxCollider>()->SetTrigger(true);
     },
     {}},
    {"the card destroyed by its own enter: the mover hears no exit",
     [](CrossingWorld& w, GameObject* card) {
         card->AddComponent<DestroyOnEnter>();
         w.mover->SetPosition({0, 0, 2});
     },
     {}},
};

TEST(SweptTriggerTest, JumpsAndMovesOfTheTrigger) {
    for (const Change& c : kChanges) {
        CrossingWorld w;
        w.AddMover(Shape::Sphere, 0.2f, {0, 0, -2});
        w.world.Frame(0.25f);
        c.act(w, w.card);
        w.world.Frame(0.25f);
        // A second frame without changes brings out an exit or a repeated enter that arrives late.
        w.world.Frame(0.25f);
        EXPECT_EQ(w.Heard("Mover"), c.moverEvents) << c.what;
        EXPECT_EQ(w.physics.contactCount(), 0) << c.what;
    }
}

TEST(SweptTriggerTest, ACardSwitchedOffAndOnAroundTheMoverEntersAgainOnlyWhereItOverlaps) {
    // The mover walks slowly through a long card while the card's collider pauses.
    CrossingWorld w;
    // Unturned and 4 m long, the card covers z = -2 to 2, so the mover is inside it from the first
    // frame.
    w.card->transform()->SetRotation(Quaternion::identity());
    w.card->GetComponent<BoxCollider>()->SetSize({0.4f, 1.0f, 4.0f});
    w.AddMover(Shape::Sphere, 0.2f, {0, 0, -1.5f});
    Collider* card = w.card->GetComponent<Collider>();
    w.world.Frame(0.25f);
    EXPECT_EQ(w.Heard("Mover"), kEnterOnly);
    card->SetEnabled(false);
    // The first of these frames ends the contact. The second must add nothing, although the mover
    // is still within the card's bounds.
    for (float z : {-1.0f, -0.5f}) { // 0.5 s with the card off
        w.mover->SetPosition({0, 0, z});
        w.world.Frame(0.25f);
    }
    card->SetEnabled(true); // on again while the mover is inside
    w.mover->SetPosition({0, 0, 0});
    w.world.Frame(0.25f);
    // The pause gives one exit and, because the mover overlaps when the card returns, one new
    // enter.
    EXPECT_EQ(w.Heard("Mover"), (V{"Mover enter Card", "Mover exit Card", "Mover enter Card"}));
    // Off again, and back on only once the mover has left it behind: no contact.
    card->SetEnabled(false);
    // The exit comes in this frame, with the card off. At z = 3 the sphere's near side is at 2.8,
    // past the card's end at 2, so the way out while it was off adds no further enter and exit.
    w.world.Frame(0.25f);
    w.mover->SetPosition({0, 0, 3});
    card->SetEnabled(true);
    w.world.Frame(0.25f);
    w.world.Frame(0.25f);
    EXPECT_EQ(w.Heard("Mover"),
              (V{"Mover enter Card", "Mover exit Card", "Mover enter Card", "Mover exit Card"}));
    EXPECT_EQ(w.physics.contactCount(), 0);
}

} // namespace
} // namespace physics_test
