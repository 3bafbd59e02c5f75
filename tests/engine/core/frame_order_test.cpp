// The engine's contract: frame order, lifecycle, routines, time, handles, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

// Puts small components into a test world, runs frames and compares what the engine did with what
// was expected. The journal tests share one global pointer: the fixture aims it at its own vector,
// hooks and routines append lines through note(), and the test compares them, often clearing the
// vector first so that a single frame is checked. The other tests read fields the components
// filled in, scene lookups or the log. A builder only sets objects up and start() waits for a
// frame, so a test has to run frames before it can look at started behaviour.
std::vector<std::string>* journal = nullptr;
// Does nothing while no journal is set, so the recording components can also live in a world
// outside the fixture.
void note(const std::string& s) {
    if (journal) journal->push_back(s);
}

class Recorder : public Component {
public:
    // Read when a hook runs, not when the component is added. A builder may therefore set it right
    // after addComponent and still find it in the ".created" line.
    std::string id = "r";
    void created() override { note(id + ".created"); }
    void enabled() override { note(id + ".enabled"); }
    void start() override { note(id + ".start"); }
    void update() override { note(id + ".update"); }
    void lateUpdate() override { note(id + ".lateUpdate"); }
    void fixedStep() override { note(id + ".fixedStep"); }
    void disabled() override { note(id + ".disabled"); }
    void destroyed() override { note(id + ".destroyed"); }
    void focusChanged(bool f) override { note(id + (f ? ".focus" : ".blur")); }
};

class RoutineRecorder : public Component {
public:
    // The routine runs up to its first wait inside this call, which is why "routine.begin" lands
    // straight after the starts and ahead of the first update.
    void start() override { startRoutine(frameThenEnd(this)); }
    // Each note after a wait shows which stage resumed the routine: NextFrame comes back after the
    // next frame's updates and before its late updates, EndOfFrame after those late updates.
    static Routine frameThenEnd(RoutineRecorder*) {
        note("routine.begin");
        co_await NextFrame{};
        note("routine.frame");
        co_await EndOfFrame{};
        note("routine.endOfFrame");
    }
};

// GoogleTest builds a new fixture for each test, so the lines start out empty. TearDown drops the
// pointer before the vector it aims at goes away.
struct JournalTest : ::testing::Test {
    std::vector<std::string> lines;
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    bool has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
    // Position of the first match, or -1 when the line is absent. A missing line thus compares as
    // earlier than any present one, so an order check needs a separate check that the line exists.
    long indexOf(const std::string& s) const {
        auto it = std::find(lines.begin(), lines.end(), s);
        return it == lines.end() ? -1 : it - lines.begin();
    }
};

}  // namespace

TEST_F(JournalTest, FrameRunsItsStagesInTheDocumentedOrder) {
    engine::testing::World world(std::nullopt, 0.02);  // one fixed step per frame
    world.loadScene([](Scene& s) {
        Object& o = s.createObject("o");
        o.addComponent<Recorder>();
        o.addComponent<RoutineRecorder>();
    });
    // The routine component adds nothing here, as it overrides start() alone.
    EXPECT_EQ(lines, (std::vector<std::string>{"r.created", "r.enabled"}))
        << "created/enabled run when the builder returns";
    lines.clear();
    world.frame();
    // Frame 1: no fixed step before start (not started yet), start before update.
    EXPECT_EQ(lines, (std::vector<std::string>{"r.start", "routine.begin", "r.update", "r.lateUpdate"}));
    lines.clear();
    world.frame();
    // The second frame has the fixed step first, now that the component has started, and both
    // waits of the routine end within this one frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"r.fixedStep", "r.update", "routine.frame", "r.lateUpdate",
                                               "routine.endOfFrame"}));
}

TEST_F(JournalTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    struct Spawner : Component {
        bool done = false;
        void update() override {
            if (done) return;
            // Set before the spawn, so the later frames add no second object and the counts below
            // stay at one.
            done = true;
            auto& r = scene().createObject("late").addComponent<Recorder>();
            // The id is set after addComponent has returned, yet the test finds "late.created" and
            // not "r.created": created() runs later than the call that adds the component.
            r.id = "late";
        }
    };
    engine::testing::World world;
    world.loadScene([](Scene& s) { s.createObject("spawner").addComponent<Spawner>(); });
    world.frame();
    EXPECT_TRUE(has("late.created"));
    EXPECT_FALSE(has("late.update")) << "no update in the frame it was added";
    world.frame();
    EXPECT_LT(indexOf("late.start"), indexOf("late.update"));
    // Also covers the case the comparison above lets through: a start that never ran has index -1,
    // which is less than the index of any update.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "late.start"), 1);
}

TEST_F(JournalTest, InactiveObjectWakesOnFirstActivationAndDeactivationDisables) {
    engine::testing::World world;
    Object* obj = nullptr;
    world.loadScene([&](Scene& s) {
        obj = &s.createObject("o");
        obj->addComponent<Recorder>();
        // Switched off before the builder returns, so created() and enabled() have not run yet and
        // the two frames below leave the journal empty.
        obj->setActive(false);
    });
    world.frames(2);
    EXPECT_TRUE(lines.empty());
    obj->setActive(true);
    // No frame lies between the activation and this check: setActive runs both hooks before it
    // returns. Start still waits for the next frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"r.created", "r.enabled"}));
    world.frame();
    // Off and on again gives one disabled() and a second enabled(), but neither created() nor
    // start() is repeated. The counts below hold that apart.
    obj->setActive(false);
    obj->setActive(true);
    world.frame();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r.start"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r.created"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r.disabled"), 1);
}

TEST_F(JournalTest, DeferredDestroyRemovesAtEndOfFrameAndHandlesReadEmpty) {
    engine::testing::World world;
    Object* obj = nullptr;
    world.loadScene([&](Scene& s) {
        obj = &s.createObject("o");
        obj->addComponent<Recorder>();
        s.createObject("child", obj);
    });
    world.frame();
    // The handles are taken while all three targets are alive. After the destroy they are what the
    // test may still ask, since the raw obj pointer no longer leads to a live object.
    ObjectRef ref(obj);
    ObjectRef childRef(obj->children().front());
    Ref<Recorder> rec(obj->getComponent<Recorder>());
    world.scene().destroy(*obj, 0.5f);
    // The delay is 0.5 s. At 0.45 s the object must still be there; the next 0.1 s brings the
    // total to 0.55 s, past the delay and the end of the frame in which it runs out.
    world.advance(0.45);
    EXPECT_TRUE(ref) << "still there before the delay";
    world.advance(0.1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(rec);
    EXPECT_TRUE(has("r.disabled") && has("r.destroyed"));
    // With true the search takes in inactive objects too, so null means the object has left the
    // scene and was not merely switched off.
    EXPECT_EQ(world.scene().findObject("o", true), nullptr);
}

// Destroys drop only what they flagged from the scene's lists: a subtree in the middle, a
// lone component of an object that lives on, a component added to an older object after
// newer ones (so it sits out of creation order), the newest object, and a component and
// its object in the same frame. Whatever survives keeps its place in every list.
TEST_F(JournalTest, DestroysInOneFrameLeaveTheSurvivorsInOrderInEveryList) {
    engine::testing::World world;
    world.loadScene([](Scene& s) {
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            Object& o = s.createObject(name);
            o.setTag("Cover");
            o.addComponent<Recorder>().id = name;
        }
        // b1 hangs under b and b2 under b1, so destroying b has to reach two levels down. Neither
        // gets the tag, which keeps the tag count at six while the recorders come to 6 + 2 + 2 =
        // 10.
        s.createObject("b1", s.findObject("b")).addComponent<Recorder>().id = "b1";
        s.createObject("b2", s.findObject("b1")).addComponent<Recorder>().id = "b2";
        s.findObject("a")->addComponent<Recorder>().id = "a+";
        s.findObject("c")->addComponent<Recorder>().id = "c+";
    });
    Scene& s = world.scene();
    world.frame();
    // Cached before the destroys, so that the kept lists are what is checked.
    ASSERT_EQ(s.findAll<Recorder>().size(), 10u);
    ASSERT_EQ(s.findObjectsWithTag("Cover").size(), 6u);

    // The component added last sits at the back, so this is "a+" and not the first recorder of the
    // same object.
    Component* aPlus = s.findObject("a")->components().back().get();
    Object* d = s.findObject("d");
    s.destroy(*s.findObject("b"));
    s.destroy(*aPlus);
    s.destroy(*s.findObject("f"));
    // The component is flagged first and its object right after, so d's recorder is marked for
    // destruction by two routes in one frame.
    s.destroy(*d->getComponent<Recorder>());
    s.destroy(*d);
    lines.clear();
    // The destroys take effect during this frame. The order of updates is read from the following
    // one, in which just the survivors run.
    world.frame();
    for (const char* gone : {"a+", "b", "b1", "b2", "d", "f"})
        EXPECT_TRUE(has(std::string(gone) + ".destroyed")) << gone;

    lines.clear();
    world.frame();
    // Keeps the ids from lines ending in ".update", a suffix of 7 characters: "c+.update" has 9,
    // so the first 2 remain. The size test comes first because a shorter line would make the
    // unsigned subtraction wrap. "a.lateUpdate" does not match.
    std::vector<std::string> updated;
    for (const auto& line : lines)
        if (line.size() > 7 && line.substr(line.size() - 7) == ".update")
            updated.push_back(line.substr(0, line.size() - 7));
    // Updates follow the order in which the components were added, so "c+", added after all the
    // others, comes last. The typed lookup below goes object by object instead and puts "c+" right
    // after "c".
    EXPECT_EQ(updated, (std::vector<std::string>{"a", "c", "e", "c+"}));

    std::vector<std::string> typed, tagged, objects;
    for (auto* r : s.findAll<Recorder>()) typed.push_back(r->id);
    for (Object* o : s.findObjectsWithTag("Cover")) tagged.push_back(o->name());
    for (auto& o : s.objects()) objects.push_back(o->name());
    EXPECT_EQ(typed, (std::vector<std::string>{"a", "c", "c+", "e"}));
    EXPECT_EQ(tagged, (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(objects, (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(s.findObject("a")->components().size(), 1u);
    EXPECT_EQ(s.findObject("c")->components().size(), 2u);

    // And the lists still take newcomers after a compaction.
    s.createObject("g").addComponent<Recorder>().id = "g";
    world.frame();
    // Ten recorders less a+, b, b1, b2, d and f leave four, and g makes five.
    EXPECT_EQ(s.findAll<Recorder>().size(), 5u);
}

TEST_F(JournalTest, SceneSwitchHappensAtEndOfFrameAndNewSceneStartsFresh) {
    struct Loader : Component {
        void update() override {
            // The load is only a request here: "loader.update" is noted after it and still comes
            // before the hooks of scene B, because the switch waits for the end of the frame.
            scenes().load("B");
            note("loader.update");
        }
    };
    engine::testing::World world;
    // A scene's index is its place in this list, so load(0) opens A and the switch to B shows as
    // index 1.
    world.setBuildList({{"A", [](Scene& s) { s.createObject("l").addComponent<Loader>(); }},
                        {"B", [](Scene& s) { s.createObject("r").addComponent<Recorder>().id = "b"; }}});
    world.load(0);
    world.frame();
    EXPECT_EQ(world.sceneIndex(), 1);
    // The new scene is built in the frame that asked for it, but b.start is missing here: it
    // belongs to the next frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"loader.update", "b.created", "b.enabled"}));
    world.frame();
    EXPECT_TRUE(has("b.start"));
    world.engine().scenes().load("nowhere");  // logged, ignored
    world.frame();
    EXPECT_EQ(world.sceneIndex(), 1);
}

TEST_F(JournalTest, ExceptionInOneHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    engine::testing::World world;
    world.loadScene([](Scene& s) {
        s.createObject("bad").addComponent<Thrower>();
        s.createObject("good").addComponent<Recorder>();
    });
    log().setEcho(false);
    // Lines from between frames and from all engines meet in the process log, which earlier tests
    // may have filled. The check is therefore on the difference and not on the total.
    int before = log().errorCount();
    world.frames(2);
    log().setEcho(true);
    // One throw in each of two frames. The recorder was added after the thrower and still gets
    // both of its updates.
    EXPECT_EQ(log().errorCount() - before, 2);
    EXPECT_NE(log().lines().back().find("Thrower.update"), std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r.update"), 2);
}

// Scripts and tests read these lines to tell where a failure happened; they keep one shape
// wherever game code runs inside the engine.
TEST(Failures, LogSaysWhichHookOrRoutineThrewAndWhat) {
    struct Failing : Component {
        bool standard = true;
        // Throws either a standard exception, whose text ends up in the log line, or a plain int,
        // which has no text, so the line stops after the place of the failure.
        void fail(const char* what) const {
            if (standard) throw std::runtime_error(what);
            throw 7;
        }
        void update() override { fail("boom"); }
        void enabled() override {
            // The first enabled() runs when the builder returns, before start(), and must pass
            // quietly. It fails only once the component has started, so the test decides when by
            // calling setEnabled.
            if (started) fail("no");
        }
        void start() override {
            started = true;
            startRoutine(failingRoutine(this));
        }
        static Routine failingRoutine(Failing* f) {
            co_await NextFrame{};
            f->fail("routine failed");
        }
        bool started = false;
    };
    // Counts a step before throwing, so the count shows that a step was entered even though it did
    // not finish.
    struct FailingSystem : SceneSystem {
        explicit FailingSystem(Scene&) {}
        bool standard = true;
        int steps = 0;
        void fixedStep(Scene&, float) override {
            ++steps;
            if (standard) throw std::runtime_error("system failed");
            throw 7;
        }
    };
    // The first and last errors have a fixed place; those in between may come in either order and
    // are searched for one by one.
    struct Case {
        bool standard;
        std::string first;
        std::vector<std::string> between;  // in any order
        std::string last;
    };
    const Case cases[] = {
        {true,
         "error: exception in Failing.update on 'bad': boom",
         {"error: exception in Failing routine: routine failed",
          "error: exception in scene system fixed step: system failed"},
         "error: exception in Failing.enabled on 'bad': no"},
        {false,
         "error: exception in Failing.update on 'bad'",
         {"error: exception in Failing routine", "error: exception in scene system fixed step"},
         "error: exception in Failing.enabled on 'bad'"},
    };
    for (const Case& c : cases) {
        engine::testing::World world;
        Failing* f = nullptr;
        FailingSystem* system = nullptr;
        world.loadScene([&](Scene& s) {
            f = &s.createObject("bad").addComponent<Failing>();
            f->standard = c.standard;
            system = &s.system<FailingSystem>();
            system->standard = c.standard;
        });
        log().setEcho(false);
        // An index into the process log. What earlier tests or the previous case logged lies
        // before it and is skipped when the errors are gathered.
        const std::size_t before = log().lines().size();
        world.frames(2);  // the routine resumes, and fails, in the second frame
        // Runs enabled() right here, after the two frames, which makes its failure the last error
        // in the list.
        f->setEnabled(false);
        f->setEnabled(true);
        log().setEcho(true);
        std::vector<std::string> errors;
        for (std::size_t i = before; i < log().lines().size(); ++i)
            if (log().lines()[i].rfind("error: ", 0) == 0) errors.push_back(log().lines()[i]);
        // Two updates, the routine and the system's fixed step, then the enabled hook that
        // setEnabled ran.
        SCOPED_TRACE(c.standard ? "std::exception" : "other");
        // An assertion and not an expectation, because front() and back() below need a list that
        // is not empty.
        ASSERT_GE(errors.size(), 4u);
        EXPECT_EQ(errors.front(), c.first);
        for (const std::string& line : c.between)
            EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end()) << line;
        EXPECT_EQ(errors.back(), c.last);
        // A throwing system is stepped again: the failure ended that step, not the system.
        log().setEcho(false);
        world.frames(3);
        log().setEcho(true);
        EXPECT_GT(system->steps, 1);
    }
}

TEST_F(JournalTest, FocusChangesReachActiveComponentsOnce) {
    engine::testing::World world;
    world.loadScene([](Scene& s) { s.createObject("o").addComponent<Recorder>(); });
    world.frame();
    world.engine().notifyFocus(false);
    // The engine already counts as unfocused, so the repeated call must not produce a second
    // ".blur".
    world.engine().notifyFocus(false);
    world.frame();
    world.engine().notifyFocus(true);
    world.frame();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r.blur"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r.focus"), 1);
}

namespace {
struct Waiter : Component {
    std::vector<double> resumedAt;  // game time at each resume
    float seconds = 1.0f;
    bool real = false;
    // Chosen when start() runs, in the first frame, so a builder can still set both fields after
    // adding the component. The seconds are passed by value and stay in the routine while it
    // waits.
    void start() override { startRoutine(real ? waitReal(this, seconds) : waitGame(this, seconds)); }
    static Routine waitGame(Waiter* self, float s) {
        co_await WaitSeconds{s};
        // Stores the real clock even after a wait in game time, so a stretch in which game time
        // stood still shows in the number.
        self->resumedAt.push_back(self->clock().realTime());
    }
    static Routine waitReal(Waiter* self, float s) {
        co_await WaitRealSeconds{s};
        self->resumedAt.push_back(self->clock().realTime());
    }
};
}  // namespace

TEST(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    struct Case {
        float scale;
        bool real;
        double advance;
        bool resumed;
    };
    // The wait lasts 1 s. At scale 0.0001 a run of 100 s gives 0.01 s of game time, far too
    // little, while the real-time wait ends after 1.05 s whatever the scale.
    const Case cases[] = {
        {1.0f, false, 1.05, true}, {0.0f, false, 100.0, false}, {0.0001f, false, 100.0, false},
        {0.0f, true, 1.05, true},  {0.0001f, true, 1.05, true}, {1.0f, false, 0.95, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + (c.real ? " real" : " game"));
        engine::testing::World world;
        Waiter* w = nullptr;
        world.loadScene([&](Scene& s) {
            w = &s.createObject("w").addComponent<Waiter>();
            w->real = c.real;
        });
        // Set before the first frame, so the whole wait runs under this scale.
        world.engine().clock().setTimeScale(c.scale);
        world.advance(c.advance);
        EXPECT_EQ(!w->resumedAt.empty(), c.resumed);
    }
}

TEST(Routines, TimeScaleChangesMidWaitStretchTheGameTimeWait) {
    engine::testing::World world;
    Waiter* w = nullptr;
    world.loadScene([&](Scene& s) { w = &s.createObject("w").addComponent<Waiter>(); });
    world.advance(0.5);  // half the wait
    world.engine().clock().setTimeScale(0.0f);
    world.advance(3.0);
    EXPECT_TRUE(w->resumedAt.empty());
    world.engine().clock().setTimeScale(1.0f);
    // 0.5 s before the stop and 0.45 s after it make 0.95 s of game time, still short of 1 s. The
    // next 0.1 s takes it to 1.05 s.
    world.advance(0.45);
    EXPECT_TRUE(w->resumedAt.empty());
    world.advance(0.1);
    ASSERT_EQ(w->resumedAt.size(), 1u);
    // One second of waiting plus the 3 s standstill gives 4 s, and the wait began in the first
    // frame, hence the extra 1/60. The tolerance is smaller than a frame, so resuming one frame
    // early or late fails.
    EXPECT_NEAR(w->resumedAt[0], 4.0 + 1.0 / 60.0, 0.005);
}

TEST(Routines, EndWithoutResumingWhenTheObjectIsDeactivatedOrDestroyed) {
    for (bool destroy : {false, true}) {
        engine::testing::World world;
        Waiter* w = nullptr;
        world.loadScene([&](Scene& s) { w = &s.createObject("w").addComponent<Waiter>(); });
        world.advance(0.5);
        // Needed for the destroy case, where w no longer points to a live component and must not
        // be read.
        Ref<Waiter> ref(w);
        if (destroy)
            world.scene().destroy(w->object());
        else
            w->object().setActive(false);
        world.advance(0.1);
        if (!destroy) {
            w->object().setActive(true);  // a reactivated object does not revive its routine
            world.advance(2.0);
            EXPECT_TRUE(w->resumedAt.empty());
        } else {
            EXPECT_FALSE(ref);
            // Runs well past the moment the 1 s wait would have ended, with its component gone. A
            // routine that was still resumed would write through a dead pointer.
            world.advance(2.0);
        }
    }
}

TEST(Routines, RoutineThatDeactivatesItsOwnObjectFinishesItsStepThenStops) {
    struct SelfStopper : Component {
        int steps = 0;
        void start() override { startRoutine(run(this)); }
        static Routine run(SelfStopper* self) {
            co_await NextFrame{};
            self->object().setActive(false);
            ++self->steps;  // still runs: the routine ends at its next wait
            co_await NextFrame{};
            ++self->steps;
        }
    };
    engine::testing::World world;
    SelfStopper* s = nullptr;
    world.loadScene([&](Scene& sc) { s = &sc.createObject("s").addComponent<SelfStopper>(); });
    world.frames(5);
    // Frame 1 starts the routine, frame 2 resumes it and counts 1. Frames 3 to 5 would count again
    // if the second wait still came back.
    EXPECT_EQ(s->steps, 1);
}

TEST(Routines, ChildRoutinesAndScheduledCalls) {
    struct Parent : Component {
        std::vector<std::string> log;
        void start() override {
            startRoutine(outer(this));
            schedule([this] { log.push_back("once"); }, 0.5f);
            scheduleRepeating([this] { log.push_back("tick"); }, 1.0f, 1.0f);
        }
        static Routine inner(Parent* p) {
            co_await WaitSeconds{0.25f};
            p->log.push_back("inner");
        }
        static Routine outer(Parent* p) {
            // Waits for the whole child routine, its own 0.25 s wait included, and goes on once
            // the child has ended. That puts "outer" directly after "inner", ahead of the call due
            // at 0.5 s.
            co_await inner(p);
            p->log.push_back("outer");
        }
    };
    engine::testing::World world;
    Parent* p = nullptr;
    world.loadScene([&](Scene& s) { p = &s.createObject("p").addComponent<Parent>(); });
    // Everything is counted from start() in the first frame, so the third tick falls due a little
    // after 3 s. The extra 0.05 s lets it in and leaves the fourth far off.
    world.advance(3.05);
    EXPECT_EQ(p->log, (std::vector<std::string>{"inner", "outer", "once", "tick", "tick", "tick"}));
}

TEST(Routines, ExceptionInsideARoutineEndsOnlyThatRoutine) {
    struct Bad : Component {
        int after = 0;
        void start() override {
            startRoutine(thrower());
            startRoutine(counter(this));
        }
        static Routine thrower() {
            // The wait moves the throw out of start() and into a resume in the second frame, while
            // the counting routine of the same component is also waiting.
            co_await NextFrame{};
            throw std::runtime_error("routine failed");
        }
        static Routine counter(Bad* b) {
            for (;;) {
                co_await NextFrame{};
                ++b->after;
            }
        }
    };
    engine::testing::World world;
    Bad* b = nullptr;
    world.loadScene([&](Scene& s) { b = &s.createObject("b").addComponent<Bad>(); });
    log().setEcho(false);
    int before = log().errorCount();
    world.frames(4);
    log().setEcho(true);
    EXPECT_EQ(log().errorCount() - before, 1);
    // The counter begins in frame 1 and adds one in frames 2, 3 and 4. The throw in frame 2 takes
    // none of these away.
    EXPECT_EQ(b->after, 3);
}

namespace {
// Does not derive from Component: events and typed lookups find a handler by the interface it
// implements, whatever its component class.
struct IHit {
    virtual ~IHit() = default;
    virtual void onHit(int damage) = 0;
};
struct HitA : Component, IHit {
    int total = 0;
    void onHit(int d) override { total += d; }
};
struct HitB : Component, IHit {
    int total = 0;
    void onHit(int d) override {
        // Added before the throw, so the total proves that the handler was reached.
        total += d;
        throw std::runtime_error("handler failed");
    }
};
}  // namespace

TEST(Events, DeliveredToEveryEnabledImplementerOnTheTarget) {
    engine::testing::World world;
    Object* target = nullptr;
    world.loadScene([&](Scene& s) {
        target = &s.createObject("t");
        // The throwing handler goes first, so that the working one after it shows whether delivery
        // goes on. The third is disabled and must be passed over.
        target->addComponent<HitB>();
        target->addComponent<HitA>();
        target->addComponent<HitA>().setEnabled(false);
    });
    world.frame();
    log().setEcho(false);
    int called = sendEvent<IHit>(*target, [](IHit& h) { h.onHit(5); });
    log().setEcho(true);
    EXPECT_EQ(log().lines().back(), "error: exception in HitB event handler: handler failed");
    // The handler that threw counts as called; the disabled one does not.
    EXPECT_EQ(called, 2);
    EXPECT_EQ(target->getComponent<HitB>()->total, 5);
    EXPECT_EQ(target->getComponent<HitA>()->total, 5) << "a throwing handler does not stop the next";
}

TEST(Lookups, ByTypeAndTagSeeOnlyActiveObjects) {
    engine::testing::World world;
    world.loadScene([](Scene& s) {
        Object& a = s.createObject("a");
        a.setTag("GameController");
        a.addComponent<HitA>();
        Object& b = s.createObject("b");
        b.setTag("GameController");
        b.addComponent<HitB>();
        b.setActive(false);
    });
    Scene& s = world.scene();
    EXPECT_EQ(s.findObjectWithTag("GameController")->name(), "a");
    EXPECT_EQ(s.findObjectsWithTag("GameController").size(), 1u);
    EXPECT_EQ(s.findFirst<HitB>(), nullptr);
    // Passing true brings in components on inactive objects. The same holds for the interface
    // lookup below, which finds one handler on each object.
    EXPECT_NE(s.findFirst<HitB>(true), nullptr);
    EXPECT_EQ(s.findAll<IHit>(true).size(), 2u);
}

// The scene keeps the objects of each looked-up tag: later retags, new objects, activation
// and destroys must all show in the next lookup, in the scene's order.
TEST(Lookups, ByTagFollowsRetagsCreationsAndDestroys) {
    engine::testing::World world;
    world.loadScene([](Scene& s) {
        s.createObject("a").setTag("Cover");
        s.createObject("b");
        s.createObject("c").setTag("Cover");
    });
    Scene& s = world.scene();
    auto names = [&s] {
        std::vector<std::string> out;
        for (Object* o : s.findObjectsWithTag("Cover")) out.push_back(o->name());
        return out;
    };
    // This first lookup matters: from here on the scene has a kept list for the tag, which the
    // changes below could leave out of date.
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
    s.findObject("b")->setTag("Cover");
    s.createObject("d").setTag("Cover");
    // Still untagged at the next lookup, so it has to join the list later through setTag alone.
    Object& late = s.createObject("e");
    // b was tagged after c and yet stands before it, as the result follows the scene's order and
    // not the order of tagging.
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c", "d"}));
    late.setTag("Cover");
    s.findObject("a")->setTag("Crate");
    s.findObject("c")->setActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "d", "e"}));
    EXPECT_EQ(s.findObjectWithTag("Crate")->name(), "a");
    s.destroy(*s.findObject("b"));
    world.frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "e"}));
    // Found with true because c is inactive. Back on, it takes its old place ahead of d and e.
    s.findObject("c", true)->setActive(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "d", "e"}));
}

TEST(Resources, TemplatesAndTextsByPath) {
    engine::testing::World world;
    auto& res = world.engine().resources();
    // The function builds the object and hands it back; instantiate then places it, as the
    // position checked below was not set here.
    res.registerTemplate("Bullet/Bullet", [](Scene& s) -> Object& {
        Object& o = s.createObject("Bullet");
        o.addComponent<HitA>();
        return o;
    });
    res.registerText("Weapon", "<xml/>");
    Object* b = res.instantiate(world.scene(), "Bullet/Bullet", {1, 2, 3}, Quat(1, 0, 0, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->local().position, Vec3(1, 2, 3));
    EXPECT_EQ(*res.text("Weapon"), "<xml/>");
    EXPECT_FALSE(res.text("Missing"));
    log().setEcho(false);
    // An unknown path gives null and no exception, so callers have to test the result.
    EXPECT_EQ(res.instantiate(world.scene(), "Nope", {}, Quat(1, 0, 0, 0)), nullptr);
    log().setEcho(true);
}

TEST(Hierarchy, WorldTransformsFollowParents) {
    engine::testing::World world;
    Object& parent = world.scene().createObject("p");
    Object& child = world.scene().createObject("c", &parent);
    parent.local().position = {10, 0, 0};
    parent.local().rotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    child.local().position = {0, 0, -1};
    // Turned 90 degrees about Y, the child's offset (0, 0, -1) becomes (-1, 0, 0); added to the
    // parent's (10, 0, 0) this gives x = 9 and z = 0.
    Vec3 p = child.worldPosition();
    EXPECT_NEAR(p.x, 9.0f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    // With true the child keeps its place in the world: its local values have to take over the
    // parent's shift and turn, so x stays 9 and it still faces along -X.
    child.setParent(nullptr, true);
    EXPECT_NEAR(child.worldPosition().x, 9.0f, 1e-5);
    EXPECT_NEAR(child.forward().x, -1.0f, 1e-5);
}

namespace {
// Runs an action from inside the update walk, once per queued frame, to toggle its neighbours.
class Switcher : public Component {
public:
    std::function<void(Scene&)> action;
    void update() override {
        note("t.update");
        // The action is emptied before it is called, so it runs in one update only and the frames
        // after it are left alone until the test sets another.
        if (auto a = std::exchange(action, nullptr)) a(scene());
    }
};

struct SwitchFrame {
    std::function<void(Scene&)> during;  // null: the frame runs untouched
    std::vector<std::string> expected;   // its journal, fixed steps left out
};
struct SwitchCase {
    const char* name;
    std::function<void(Scene&)> before;  // between frames, after everyone has started
    std::vector<SwitchFrame> frames;
};
}  // namespace

// Scene order a, n (inactive until a case wakes it), t (the switcher), b. Whatever is
// switched on or off, and wherever the update walk is at that moment, each active started
// component is called once per hook per frame, in scene order, and a component behind the
// walk waits for the next stage.
TEST_F(JournalTest, ActivationMidFrameKeepsEachHookOncePerFrameInSceneOrder) {
    // The search includes inactive objects, without which the one to be woken would not be found.
    // Both helpers return a function, so a case can use it before the frames or during one.
    auto on = [](const char* name) {
        return [name](Scene& s) { s.findObject(name, true)->setActive(true); };
    };
    auto off = [](const char* name) {
        return [name](Scene& s) { s.findObject(name, true)->setActive(false); };
    };
    // An undisturbed frame. n is missing because it is still inactive, and t has no late line
    // because the switcher notes its update alone.
    const std::vector<std::string> steady{"a.update", "t.update", "b.update", "a.lateUpdate", "b.lateUpdate"};
    // What counts is whether the walk, standing at t, has passed the object. Waking a is too late
    // for its update but in time for its late update; waking b gives it both. The first-time wake
    // of n gives created and enabled at once, then start ahead of all updates in the next frame,
    // with its update between a and t.
    const std::vector<SwitchCase> cases{
        {"earlier object switched back on behind the walk",
         off("a"),
         {{on("a"), {"t.update", "a.enabled", "b.update", "a.lateUpdate", "b.lateUpdate"}},
          {nullptr, steady}}},
        {"later object switched back on ahead of the walk",
         off("b"),
         {{on("b"), {"a.update", "t.update", "b.enabled", "b.update", "a.lateUpdate", "b.lateUpdate"}},
          {nullptr, steady}}},
        {"later object off and on within one walk",
         nullptr,
         {{[&](Scene& s) {
               off("b")(s);
               on("b")(s);
           },
           {"a.update", "t.update", "b.disabled", "b.enabled", "b.update", "a.lateUpdate", "b.lateUpdate"}},
          {nullptr, steady}}},
        {"earlier object off for a frame, then back on behind the walk",
         nullptr,
         {{off("a"), {"a.update", "t.update", "a.disabled", "b.update", "b.lateUpdate"}},
          {nullptr, {"t.update", "b.update", "b.lateUpdate"}},
          {on("a"), {"t.update", "a.enabled", "b.update", "a.lateUpdate", "b.lateUpdate"}},
          {nullptr, steady}}},
        {"never-active object woken mid-walk starts next frame in its place",
         nullptr,
         {{on("n"),
           {"a.update", "t.update", "n.created", "n.enabled", "b.update", "a.lateUpdate", "b.lateUpdate"}},
          {nullptr,
           {"n.start", "a.update", "n.update", "t.update", "b.update", "a.lateUpdate", "n.lateUpdate",
            "b.lateUpdate"}}}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world(std::nullopt, 0.02);
        Switcher* switcher = nullptr;
        world.loadScene([&](Scene& s) {
            s.createObject("a").addComponent<Recorder>().id = "a";
            Object& n = s.createObject("n");
            // Switched off inside the builder, so n has had none of its hooks when a case first
            // wakes it.
            n.setActive(false);
            n.addComponent<Recorder>().id = "n";
            switcher = &s.createObject("t").addComponent<Switcher>();
            s.createObject("b").addComponent<Recorder>().id = "b";
        });
        // Lets a, t and b start, so no start lines of theirs turn up in the frames compared below.
        world.frame();
        if (c.before) c.before(world.scene());
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            // Also drops what the step before the frames noted, such as "a.disabled", so the
            // journal holds this frame alone.
            lines.clear();
            switcher->action = c.frames[f].during;
            world.frame();
            std::vector<std::string> seen;
            for (auto& l : lines)
                if (!l.ends_with(".fixedStep")) seen.push_back(l);
            EXPECT_EQ(seen, c.frames[f].expected) << "frame " << f;
        }
    }
}
