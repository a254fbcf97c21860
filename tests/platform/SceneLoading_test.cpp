/*
 * Turns scene and template JSON into live objects, then checks the refusals for bad data and the
 * timing of scene switches. Each test starts its own EngineFixture, and the data root it is given
 * decides which files can be found. trace() lives outside the fixture, so a test clears it before
 * comparing it. Bad data goes first through the loader's validate calls, which collect error
 * texts, and then, for the broken scenes, through LoadSceneNow. LoadScene and LoadSceneAsync need
 * f.step() afterwards, because the switch happens as a frame runs.
 */
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include "platform/data/Layers.h"
#include "platform/data/SceneLoader.h"

#include <gtest/gtest.h>

using namespace engine;
using velun::test::EngineFixture;
using velun::test::Fields;
using velun::test::Recorder;

TEST(SceneLoading, BuildsFieldsReferencesTemplatesAndBindings) {
    EngineFixture f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("Basic"));
    World& w = f->world();
    SceneObject* holder = w.Find("Holder");
    // ASSERT ends the test here; an EXPECT would go on and dereference null below.
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->layer(), 8);
    EXPECT_EQ(holder->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(holder->transform().localEulerAngles().z, 90, 1e-3);
    auto* fl = holder->GetComponent<Fields>();
    ASSERT_NE(fl, nullptr);
    EXPECT_EQ(fl->number, 7);
    EXPECT_FLOAT_EQ(fl->speed, 2.5f);
    EXPECT_TRUE(fl->flag);
    EXPECT_EQ(fl->text, "hello");
    EXPECT_EQ(fl->offset, Vector3(1, 2, 0));
    // The alpha is the byte 128 scaled to 0..1, about 0.502, so 0.5 would not compare equal.
    EXPECT_EQ(fl->tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(fl->mood, velun::test::Mood::Angry);
    EXPECT_EQ(fl->list, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(fl->rows.size(), 2u);
    EXPECT_EQ(fl->rows[1].id, "b");
    EXPECT_EQ(fl->rows[1].count, 0);

    // Piece_1 is inactive, but references still reach it.
    SceneObject* p0 = w.Find("Board/Piece_0");
    SceneObject* p1 = w.FindIncludingInactive("Board/Piece_1");
    ASSERT_TRUE(p0 && p1);
    EXPECT_FALSE(p1->activeSelf());
    EXPECT_EQ(fl->target.get(), p1);
    EXPECT_EQ(fl->recorder.get(), p0->GetComponent<Recorder>());
    ASSERT_EQ(fl->others.size(), 2u);
    EXPECT_EQ(fl->others[0].get(), p0->GetComponent<Fields>());
    EXPECT_EQ(fl->others[1].get(), p1->GetComponent<Fields>());

    // Template instances: overrides on top, references inside the template stay inside each instance.
    auto* f0 = p0->GetComponent<Fields>();
    auto* f1 = p1->GetComponent<Fields>();
    EXPECT_EQ(f0->number, 1);
    EXPECT_EQ(f1->number, 3);
    // Compares addresses: the reference has to reach the Notch under this very instance, not the
    // one under Piece_1.
    EXPECT_EQ(f0->target.get(),
              p0->transform().Find("Notch") ? &p0->transform().Find("Notch")->gameObject() : nullptr);
    EXPECT_EQ(f1->target.get(), &p1->transform().Find("Notch")->gameObject());
    EXPECT_EQ(f1->recorder.get(), p1->GetComponent<Recorder>());
    // The same child sits at y 0.75 here and at 0.5 in Piece_0, so overriding a child changes one
    // instance and leaves its sibling alone.
    EXPECT_EQ(p1->transform().Find("Notch")->localPosition(), Vector3(0, 0.75f, 0));
    EXPECT_EQ(p0->transform().Find("Notch")->localPosition(), Vector3(0, 0.5f, 0));
    EXPECT_NE(p1->transform().Find("Extra"), nullptr);
    // Notch and Extra: the added child joins those of the template and replaces none.
    EXPECT_EQ(p1->transform().childCount(), 2);
    EXPECT_EQ(p0->GetComponent<Recorder>()->label, "piece");

    // Bound calls run with their arguments.
    velun::test::trace().clear();
    // The integer, string and object arguments end up in fields of fl, while the Ping on the
    // recorder labelled "piece" shows up in the trace.
    fl->onDone.Invoke();
    EXPECT_EQ(fl->lastInt, 42);
    EXPECT_EQ(fl->lastString, "done");
    EXPECT_EQ(fl->lastObject, w.Find("Board"));
    EXPECT_EQ(velun::test::trace(), (std::vector<std::string>{"piece:Ping"}));
}

TEST(SceneLoading, CloneOfATemplateOrALiveObjectRunsCreationStepsInsideTheCall) {
    EngineFixture f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("Basic"));
    // Drops what loading Basic wrote, so that the comparison below sees nothing but the clone's
    // steps.
    velun::test::trace().clear();
    SceneObject* a = f->Instantiate("Templates/Piece");
    ASSERT_NE(a, nullptr);
    // No frame has been stepped since the call, so both entries were written before Instantiate
    // returned.
    EXPECT_EQ(velun::test::trace(), (std::vector<std::string>{"piece:Awake", "piece:OnEnable"}));
    EXPECT_EQ(a->GetComponent<Fields>()->target.get(), &a->transform().Find("Notch")->gameObject());
    SceneObject* p1 = f->world().FindIncludingInactive("Board/Piece_1");
    // The source is inactive and has its number overridden to 3. The copy takes over both, but its
    // reference to Notch must be moved to its own child.
    SceneObject* b = f->Instantiate(*p1, &f->world().Find("Board")->transform());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "Piece_1(Clone)");
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->GetComponent<Fields>()->number, 3);
    EXPECT_EQ(b->GetComponent<Fields>()->target.get(), &b->transform().Find("Notch")->gameObject());
    f->log().clearCaptured();
    EXPECT_EQ(f->Instantiate("Templates/Missing"), nullptr);
    EXPECT_TRUE(f->log().contains("template not instantiated: Templates/Missing"));
}

// A broken scene and the text its error must contain. The text is searched for as a substring,
// which lets the TemplateCycle case leave out file and path.
struct BrokenCase {
    const char* scene;
    const char* message; // file: /json/path: reason
};

class SceneLoadingErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(SceneLoadingErrors, NameFileJsonPathAndReasonAndLoadNothing) {
    EngineFixture f(std::string(VELUN_TEST_DATA) + "/fixtures/broken");
    velun::test::trace().clear();
    std::vector<std::string> errors;
    EXPECT_FALSE(f->loader().validateScene(GetParam().scene, errors));
    ASSERT_FALSE(errors.empty());
    // One matching error is enough, so a file that yields several still passes; the first one is
    // printed when none matches.
    bool found = false;
    for (auto& e : errors)
        found |= e.find(GetParam().message) != std::string::npos;
    EXPECT_TRUE(found) << "first error: " << errors[0];
    // Matters most for HalfGood, whose bad field is in objects/1: the sound objects/0 before it
    // must not be left in the world.
    EXPECT_EQ(f->world().objectCount(), 0u);
    // Loading it as a scene keeps the current one running.
    EXPECT_FALSE(f->scenes().LoadSceneNow(GetParam().scene));
    EXPECT_EQ(f->world().objectCount(), 0u);
    EXPECT_TRUE(velun::test::trace().empty()); // no creation step of a half-built scene ran
}

// The lambda makes the scene name the suffix of the test name, so scene names here must be unique
// and use letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneLoadingErrors,
    ::testing::Values(
        BrokenCase{"UnknownType",
                   "scenes/UnknownType.json: /objects/0/components/0/type: unknown type \"NoSuchType\""},
        BrokenCase{
            "UnknownField",
            "scenes/UnknownField.json: /objects/0/components/0/nubmer: unknown field \"nubmer\" on Fields"},
        BrokenCase{"UnknownOperation",
                   "scenes/UnknownOperation.json: /objects/0/components/0/onDone/0/operation: "
                   "unknown operation \"Explode\" on Fields"},
        BrokenCase{"WrongType",
                   "scenes/WrongType.json: /objects/0/components/0/speed: expected a number, found a string"},
        BrokenCase{
            "Dangling",
            "scenes/Dangling.json: /objects/0/components/0/target: dangling reference \"Nowhere/Else\""},
        BrokenCase{"Malformed", "scenes/Malformed.json: /objects/0/name: line 1, column 53: invalid JSON"},
        BrokenCase{
            "WrongArgument",
            "scenes/WrongArgument.json: /objects/0/components/0/onDone/0/argument: expected an integer"},
        BrokenCase{"HalfGood", "scenes/HalfGood.json: /objects/1/components/0/flag: expected a boolean"},
        BrokenCase{"TemplateCycle", "template \"Templates/Loop\" contains itself"}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST(SceneLoading, ATemplateMayPointAtTheScenesRootsWhichOnlyTheSceneCheckJudges) {
    EngineFixture f(std::string(VELUN_TEST_DATA) + "/fixtures/rigs");
    struct Case {
        bool scene;
        const char* path;
        const char* error; // empty: valid
    };
    // PointsOut passes the template check although its target lies outside it, while PointsInside
    // fails on a path that starts at the template itself. A missing outside target such as
    // "Directors/Intro" is reported once a whole scene is checked.
    for (const Case& c :
         {Case{false, "Templates/PointsOut", ""},
          Case{false, "Templates/PointsInside", "dangling reference \"./Missing\""},
          Case{true, "WithRoot", ""}, Case{true, "WithoutRoot", "dangling reference \"Directors/Intro\""}}) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> errors;
        const bool ok = c.scene ? f->loader().validateScene(c.path, errors)
                                : f->loader().validateTemplate(c.path, errors);
        EXPECT_EQ(ok, *c.error == 0);
        if (*c.error) {
            // Exactly one error also shows that a dangling reference is not reported twice; ASSERT
            // because errors[0] is read next.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
    EXPECT_TRUE(f->scenes().LoadSceneNow("WithRoot"));
    EXPECT_NE(f->world().Find("Rig")->GetComponent<Fields>()->target.get(), nullptr);
}

TEST(SceneManager, SwitchesAtTheEndOfTheFrameAndRefusesASecondLoad) {
    EngineFixture f;
    std::vector<std::string> activated;
    // Registered before the first load, which is why "Basic" is expected in the list too.
    f->scenes().onSceneActivated([&](const std::string& n) { activated.push_back(n); });
    ASSERT_TRUE(f->scenes().LoadSceneNow("Basic"));
    SceneObject* keep = f->world().CreateObject("Keeper");
    f->world().DontDestroyOnLoad(keep);
    EXPECT_TRUE(f->scenes().LoadScene("Second"));
    f->log().clearCaptured();
    // Refused because "Second" is still waiting for the end of the frame; the waiting load is kept
    // and goes ahead in the step below.
    EXPECT_FALSE(f->scenes().LoadScene("Basic"));
    EXPECT_TRUE(f->log().contains("scene load refused: Basic"));
    EXPECT_NE(f->world().Find("Holder"), nullptr);
    f.step();
    EXPECT_EQ(activated, (std::vector<std::string>{"Basic", "Second"}));
    EXPECT_EQ(f->world().Find("Holder"), nullptr);
    EXPECT_NE(f->world().Find("Keeper"), nullptr);
    EXPECT_NE(f->world().Find("OnlyHere"), nullptr);

    // A scene that does not exist: one error line, and the current scene keeps running.
    f->log().clearCaptured();
    EXPECT_FALSE(f->scenes().LoadScene("NoSuchScene"));
    EXPECT_EQ(f->log().count("scene missing: NoSuchScene"), 1u);
    // A frame has to pass to show that the refused load left nothing queued.
    f.step();
    EXPECT_EQ(f->scenes().activeSceneName(), "Second");
}

TEST(SceneManager, AsyncLoadWithActivationHeldBack) {
    EngineFixture f;
    ASSERT_TRUE(f->scenes().LoadSceneNow("Basic"));
    auto op = f->scenes().LoadSceneAsync("Second");
    // Set before the first step, since a frame run without it could already activate the scene.
    op->allowSceneActivation = false;
    f.step(5);
    EXPECT_FALSE(op->isDone);
    // Progress stops at 0.9 while activation is held back, so waiting code must not expect 1
    // before it allows the switch.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(f->scenes().activeSceneName(), "Basic");
    // A second load during a waiting one returns an operation marked failed, not null, so callers
    // can read it directly.
    EXPECT_TRUE(f->scenes().LoadSceneAsync("Basic")->failed);
    op->allowSceneActivation = true;
    f.step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(f->scenes().activeSceneName(), "Second");
    // Exactly 0: the switch comes at the end of the frame, so no time has yet been added for the
    // new scene.
    EXPECT_DOUBLE_EQ(f->time().timeSinceLevelLoad(), 0.0);
}
