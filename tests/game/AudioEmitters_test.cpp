/*
 * Runs the game's small sound components in a simulated world and checks the sounds, parameter
 * values and callbacks that result. The simplest emitters come from a prepared scene and are
 * driven by operation name; the others are built in code, set up through their fields and then
 * called or stepped frame by frame. Results are read back through the fixture: g.shots records
 * one-shots with path and position, g.sound holds the table of named events and g.param reads an
 * event's parameter. Shots pile up until cleared, so a test that counts again clears them first.
 */
#include "GameAudioFixture.h"

#include "audio/BlackClockFMODEventEmiter.h"
#include "audio/CandleGroupSoundController.h"
#include "audio/CandleOneShotFMODEmitter.h"
#include "audio/CapeSoundEmitter.h"
#include "audio/CloudDissapearSoundEmitter.h"
#include "audio/EyeFlowerFMODSoundEmiter.h"
#include "audio/LightLampFMODSoundEmiter.h"
#include "audio/LighthoseFMODMusicFader.h"
#include "audio/LittlemanWoodChopOneShotEmitter.h"
#include "audio/ManCryingFMOEmitter.h"
#include "audio/ManSoundEmitter.h"
#include "audio/RememberPlanFmodSoundEmitter.h"
#include "audio/SimpleFMODOneShotEmitter.h"
#include "audio/StarLight_Lighthouse_EventEmiter.h"
#include "audio/SunTargetDistanceParameterLerper.h"
#include "audio/TowerBlackHoleFMODEmitter.h"
#include "audio/TowerSpark_Lighthouse_EventEmiter.h"
#include "audio/TriggerLerpParameter.h"
#include "audio/TriggerOneShot.h"
#include "audio/WheelRotationFMODSoundEmiter.h"
#include "core/StageBaseController.h"
#include "core/StringFast.h"
#include "input/CameraController.h"
#include "platform/data/Registry.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

#include <functional>
#include <gtest/gtest.h>

using velun::test::GameAudioFixture;

namespace {

// Away from the origin on purpose: a shot played at the emitter can then be told from one played
// at kZero. The emitters in the scene that play at their own position must stand exactly here.
const engine::Vector3 kOwn(2, -1, 0);
const engine::Vector3 kZero;

// Calls an operation by name, as an animation event does.
void call(engine::Engine& e, engine::Component& c, const std::string& op, engine::OpArg arg = {}) {
    // The lookup goes by the component's own registered type, so the name must be spelled as it is
    // registered, odd spellings included.
    const engine::OpInfo* info = e.registry().typeOf(c)->findOp(op);
    // ASSERT_NE returns from this helper only. An unknown name is reported and the calling test
    // carries on, where its count of shots then fails too.
    ASSERT_NE(info, nullptr) << op;
    info->call(c, arg);
}

// A fixture with the prepared scene already loaded, for emitters whose slots are filled in by
// scene data instead of by the test.
struct EmitterScene : GameAudioFixture {
    EmitterScene() {
        // This has to come before the load: the manager belongs to the world from before it, and
        // the tests go on using g.sound afterwards.
        f->world().DontDestroyOnLoad(manager);
        EXPECT_TRUE(f->scenes().LoadSceneNow("Emitters"));
    }
    // Gives the first component of the named object, so the emitter has to be the first one on it
    // and the name must exist in the scene.
    engine::Component& on(const std::string& object) {
        engine::SceneObject* o = f->world().Find(object);
        EXPECT_NE(o, nullptr) << object;
        return *o->components().front();
    }
};

} // namespace

// The simple emitters as a stage sets them up: the operation an animation event calls, the sound and where.
TEST(AudioEmitters, SimpleEmittersPlayTheirSlotWhereTheySay) {
    // One row per operation. atOwnPosition chooses the expected place: kOwn when true, the origin
    // when false.
    struct Case {
        const char* object;
        const char* op;
        const char* path;
        bool atOwnPosition;
    };
    // Candle and Cloud have two operations each, with path A in one slot and B in the other, so an
    // operation that reads the wrong slot shows up.
    const Case cases[] = {
        {"Candle", "PlayLitUpSound", "event:/SFX/A", true},
        {"Candle", "PlayTurnOffSound", "event:/SFX/B", true},
        {"Cape", "PlaySFX_Cape", "event:/SFX/A", true},
        {"Cloud", "PlayDissapearSFX", "event:/SFX/A", true},
        {"Cloud", "PlayRegenerateSFX", "event:/SFX/B", true},
        {"Flower", "PlayFlowerGrowSound", "event:/SFX/A", false},
        {"Littleman", "PlayChopSound", "event:/SFX/A", false},
        {"Man", "PlayCoughSFX", "event:/SFX/A", true},
        {"Remember", "PlayRememberPlantSound", "event:/SFX/A", false},
        {"StarLight", "PlayLightUSFX", "event:/SFX/A", false},
        {"BlackHole", "PlayAppearSFX", "event:/SFX/A", true},
        {"Spark", "PlayLightUSFX", "event:/SFX/A", false},
    };
    EmitterScene g;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.op);
        // Without this, shots[0] would still be the shot of the first case.
        g.shots.clear();
        // Earlier one-shots may still be sounding because no frame runs between cases, so the
        // check compares with the count before the call instead of a fixed number.
        const int live = g.audio().liveInstances();
        call(*g.f, g.on(c.object), c.op);
        // Stops the test here if nothing was played, since the next lines index into the list.
        ASSERT_EQ(g.shots.size(), 1u);
        EXPECT_EQ(g.shots[0].path, c.path);
        EXPECT_EQ(g.shots[0].position, c.atOwnPosition ? kOwn : kZero);
        EXPECT_EQ(g.audio().liveInstances(), live + 1) << "the one-shot reached the audio engine";
    }
    // Animation events that name their sound.
    g.shots.clear();
    // Here the path travels in the operation's string argument, not in a slot of the component.
    call(*g.f, g.on("Candle"), "PlayCandleOneShot", engine::OpArg::ofString("event:/SFX/B"));
    call(*g.f, g.on("Simple"), "PlayOneShot", engine::OpArg::ofString("event:/SFX/A"));
    ASSERT_EQ(g.shots.size(), 2u);
    EXPECT_EQ(g.shots[0].path, "event:/SFX/B");
    EXPECT_EQ(g.shots[1].path, "event:/SFX/A");
    EXPECT_EQ(g.shots[1].position, kOwn);
    EXPECT_TRUE(g.sound->eventDictionry.empty()) << "one-shots never enter the table";
}

// Silence is checked at three levels: no shot recorded, no live instance and no new log line. The
// log matters because an unknown path given to PlayEvent is logged, so a call that got through
// could leave a trace there even if nothing sounded.
TEST(AudioEmitters, CheckedEmittersWithAnEmptySlotAndAMutedSparkStaySilent) {
    EmitterScene g;
    // Taken after the scene has loaded, so that lines logged while loading do not count.
    const size_t lines = g.f->log().lines().size();
    call(*g.f, g.on("Cape (empty)"), "PlaySFX_Cape");
    call(*g.f, g.on("Cloud (empty)"), "PlayDissapearSFX");
    call(*g.f, g.on("Cloud (empty)"), "PlayRegenerateSFX");
    call(*g.f, g.on("Man (empty)"), "PlayCoughSFX");
    call(*g.f, g.on("BlackHole (empty)"), "PlayAppearSFX");
    call(*g.f, g.on("Spark (muted)"), "PlayLightUSFX");
    EXPECT_TRUE(g.shots.empty());
    EXPECT_EQ(g.audio().liveInstances(), 0);
    EXPECT_EQ(g.f->log().lines().size(), lines) << "nothing reaches the audio engine, not even an empty path";
}

namespace {

// A main camera at (3, 4, -10) under the camera holder.
void addCamera(GameAudioFixture& g) {
    engine::SceneObject* cam = g.f->world().CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({3, 4, -10});
    cam->AddComponent<engine::Camera>();
    g.f->world().CreateObject("Cameras")->AddComponent<CameraController>();
}

// Sets the position before adding the component, so whatever the component reads when it is
// created already sees the final place. The object is active from the start; tests that need
// fields set before activation create theirs inactive instead.
template <class T> T* addAt(GameAudioFixture& g, const char* name, engine::Vector3 at = kOwn) {
    engine::SceneObject* o = g.f->world().CreateObject(name);
    o->transform().setPosition(at);
    return o->AddComponent<T>();
}

} // namespace

TEST(AudioEmitters, BlackClockPlaysAtTheClockAndAtTheListener) {
    GameAudioFixture g;
    addCamera(g);
    auto* clock = addAt<BlackClockFMODEventEmiter>(g, "Clock");
    // Five slots share two paths, so the path alone does not identify a slot; the order of the
    // shots and their positions do the rest.
    clock->clockStartsRunning = "event:/SFX/A";
    clock->clockRunLoop = "event:/SFX/B";
    clock->clockAboutToFinish = "event:/SFX/Short";
    clock->puzzleCompleted = "event:/SFX/A";
    clock->turningToStar = "event:/SFX/B";
    clock->turninStarDelay = 1.0f;
    clock->starLoop = "event:/Music/Piece";
    // Must equal the position given in addCamera(). It differs from kOwn in every coordinate, so
    // the clock and the listener cannot be confused.
    const engine::Vector3 camera(3, 4, -10);

    clock->PlayClockStart();
    clock->PlayClockAboutToFinish();
    clock->PlayPuzzleCompleted();
    // Three calls make four shots because PlayClockStart() plays both clockStartsRunning and
    // clockRunLoop, in that order. The other two calls add one shot each, at the camera.
    ASSERT_EQ(g.shots.size(), 4u);
    EXPECT_EQ(g.shots[0].path, "event:/SFX/A");
    EXPECT_EQ(g.shots[0].position, kOwn);
    EXPECT_EQ(g.shots[1].path, "event:/SFX/B");
    EXPECT_EQ(g.shots[1].position, kOwn);
    EXPECT_EQ(g.shots[2].path, "event:/SFX/Short");
    EXPECT_EQ(g.shots[2].position, camera);
    EXPECT_EQ(g.shots[3].position, camera);

    g.shots.clear();
    // Only starts the wait of turninStarDelay; the shot comes from a later frame. 29 frames end
    // before the 1 second is over and 31 end after it, so the check brackets the moment without
    // fixing the exact frame.
    clock->PlayStarTransformation();
    g.f.step(29);
    EXPECT_TRUE(g.shots.empty()) << "not before the delay";
    g.f.step(2);
    ASSERT_EQ(g.shots.size(), 1u);
    EXPECT_EQ(g.shots[0].path, "event:/SFX/B");
    EXPECT_EQ(g.shots[0].position, camera);

    // Unlike the calls above, this one goes through the manager's table, so the test looks it up
    // by name and not in g.shots.
    clock->PlayStarLoop();
    EXPECT_TRUE(g.sound->FindEvent("event:/Music/Piece").valid())
        << "a long-running event the stage fades by name";
}

TEST(AudioEmitters, ManCryingResetWritesNothingButSwitchesTheColliderBackOn) {
    GameAudioFixture g;
    engine::SceneObject* man = g.f->world().CreateObject("ManCrying");
    // Added before the emitter, which looks for the collider on its object as it is created.
    auto* coll = man->AddComponent<engine::PolygonCollider2D>();
    auto* crying = man->AddComponent<ManCryingFMOEmitter>();
    crying->manCryingSFX = "event:/SFX/Crying";
    ASSERT_EQ(crying->coll.get(), coll) << "found at creation";

    crying->PlayManCryingSFX();
    ASSERT_EQ(g.shots.size(), 1u);
    EXPECT_EQ(g.shots[0].position, kZero);
    // Switched off first; otherwise the check after the reset would pass even if the reset did
    // nothing.
    coll->setEnabled(false);
    StringFast name;
    name.Set("Sob");
    crying->Reset_ManCry(name);
    EXPECT_TRUE(coll->enabled());
    EXPECT_TRUE(g.sound->eventDictionry.empty()) << "the one-shot never sat in the table";
    // Off again, so that the second check depends on ActivateCollider alone and not on the reset
    // before it.
    coll->setEnabled(false);
    call(*g.f, *crying, "ActivateCollider");
    EXPECT_TRUE(coll->enabled());
}

TEST(AudioEmitters, LightLampRelaysEachMomentToItsSlot) {
    GameAudioFixture g;
    auto* lamp = addAt<LightLampFMODSoundEmiter>(g, "Lamp");
    lamp->NotifyAppear(); // empty slots are fine
    // Each callback appends its own word, so the single comparison at the end checks which slot
    // was called, how often and in what order. The earlier call with empty slots must leave no
    // trace in it.
    std::string heard;
    lamp->lightAppearAnimReproduced = [&] { heard += "appear "; };
    lamp->lightDissapearAnimReproduced = [&] { heard += "disappear "; };
    lamp->dissapearCompleted = [&] { heard += "gone"; };
    call(*g.f, *lamp, "NotifyAppear");
    call(*g.f, *lamp, "NotifyDissapear");
    call(*g.f, *lamp, "NotifyDissapearCompleted");
    EXPECT_EQ(heard, "appear disappear gone");
}

TEST(AudioEmitters, CandleGroupCountsLitCandlesFromOne) {
    GameAudioFixture g;
    auto* group = addAt<CandleGroupSoundController>(g, "Candles");
    // A value the count would not have by itself, so that a missing reset at start shows up as a
    // first answer of 7.
    group->candleIndex = 7;
    g.f.step(); // start resets the count
    // The index is handed out first and raised afterwards. From the reset value 1 the calls return
    // 1 and 2 and leave 3, a candle turned off lowers it to 2, and the last call returns 2 and
    // leaves 3 again.
    EXPECT_EQ(group->GetCandleLitUpIndex(), 1);
    EXPECT_EQ(group->GetCandleLitUpIndex(), 2);
    group->CandleTurnedOff();
    EXPECT_EQ(group->GetCandleLitUpIndex(), 2);
    EXPECT_EQ(group->candleIndex, 3);
}

TEST(AudioEmitters, LighthouseFaderFollowsTheHeightAndStopsTheTranslationAtTheTop) {
    GameAudioFixture g;
    const std::string star = "event:/Music/Piece";
    const std::string stageMusic = "event:/Music/Piece_Loop";
    g.sound->PlayEvent(star, nullptr, false);
    g.sound->PlayEvent(stageMusic, nullptr, false);
    // Created inactive so that the controller is attached before the object is switched on.
    engine::SceneObject* stageObj = g.f->world().CreateObject("Stage", nullptr, false);
    auto* stage = stageObj->AddComponent<StageBaseController>();
    stageObj->SetActive(true);
    // The fader is never given this name; it has to find the stage's music through the stage
    // controller.
    stage->stageMusic = stageMusic;

    auto* fader = addAt<LighthoseFMODMusicFader>(g, "Bulb", {0, 0, 0});
    // The height between min and max maps to a value falling from 100 to 0. At 2.5 of 10 a quarter
    // of the way is done, which gives 75.
    fader->min = 0;
    fader->max = 10;
    fader->bigStarTranslationEvent = star;
    g.f.step();
    EXPECT_FLOAT_EQ(g.param(star, "Transición 2"), 100) << "idle until switched on";

    fader->ActivateMusicLerp();
    g.f.step();
    EXPECT_FLOAT_EQ(g.param(star, "Transición 2"), 100) << "at or below min";
    // The sideways move to x = 5 must not matter; only the 2.5 in height does.
    fader->transform().setLocalPosition({5, 2.5f, 0});
    g.f.step();
    EXPECT_FLOAT_EQ(g.param(star, "Transición 2"), 75);
    EXPECT_FLOAT_EQ(g.param(stageMusic, "Anochecer"), 75);
    // Kept before the top is reached, because afterwards the name no longer leads to the instance
    // and its release could not be checked.
    const engine::EventHandle starHandle = g.sound->FindEvent(star);
    // Exactly at max, all in one frame: the stage music gets its final 0, the star event is
    // stopped and released, and the fader turns itself off.
    fader->transform().setLocalPosition({0, 10, 0});
    g.f.step();
    EXPECT_FLOAT_EQ(g.param(stageMusic, "Anochecer"), 0);
    EXPECT_FALSE(g.sound->FindEvent(star).valid()) << "the translation is stopped";
    EXPECT_FALSE(g.audio().isValid(starHandle)) << "and released";
    EXPECT_FALSE(fader->musicLerpActivated);
    // A marker value: a fader still running at the top would write 0 over it in the next frame.
    g.sound->SetParameter(stageMusic, "Anochecer", 40);
    g.f.step();
    EXPECT_FLOAT_EQ(g.param(stageMusic, "Anochecer"), 40) << "switched itself off";
}

TEST(AudioEmitters, SunLerperFallsWithTheDistanceAndSettlesAtFifty) {
    GameAudioFixture g;
    const std::string sun = "event:/Music/SunAppear";
    g.sound->PlayEvent(sun, nullptr, false);
    engine::SceneObject* target = g.f->world().CreateObject("Eye");
    target->transform().setPosition({0, 0, 5}); // depth does not count
    // In the plane the distance is 10 (6, 8, 10). Were the target's depth of 5 counted, it would
    // be about 11.2 and the check on distance below would fail.
    auto* lerper = addAt<SunTargetDistanceParameterLerper>(g, "Sun", {6, 8, 0});
    lerper->sunTarget = target;
    lerper->sunAppearMusicSFX = sun;
    g.f.step();
    EXPECT_FALSE(lerper->distanceLerpActivated);

    // Stores the distance at this moment as the full length of the fall, so it must be called
    // while the sun is still at its starting place.
    lerper->ActivateDistanceLerp();
    EXPECT_FLOAT_EQ(lerper->distance, 10);
    // Now 5 units away, half of the stored 10: 50 + 50 * 5 / 10 = 75.
    lerper->transform().setPosition({3, 4, 0});
    g.f.step();
    EXPECT_FLOAT_EQ(g.param(sun, "El sol toca el ojo"), 75);
    EXPECT_TRUE(lerper->distanceLerpActivated);
    lerper->transform().setPosition({0.9f, 1.2f, 0}); // 1.5 units: 57.5
    g.f.step();
    // The plain formula would give 50 + 50 * 1.5 / 10 = 57.5. This near the target the lerper
    // writes exactly 50 and switches itself off, hence the exact comparison.
    EXPECT_EQ(g.param(sun, "El sol toca el ojo"), 50);
    EXPECT_FALSE(lerper->distanceLerpActivated);
}

TEST(AudioEmitters, WheelClicksOncePerSeparationEitherWay) {
    // Both directions are run because the count does not start at 0, which makes the first click
    // fall on different frames. Each direction gets a new fixture, so no count carries over.
    for (const float stepDegrees : {-10.0f, 10.0f}) {
        SCOPED_TRACE(stepDegrees);
        GameAudioFixture g;
        auto* wheel = addAt<WheelRotationFMODSoundEmiter>(g, "Wheel");
        wheel->wheelStepSound = "event:/SFX/A";
        wheel->degreesOfSeparation = 30;
        wheel->transform().setEulerAngles({0, 0, 180});
        g.f.step(); // start reads 180; nothing turned yet
        std::vector<int> clicks;
        for (int frame = 1; frame <= 10; ++frame) {
            // Ten steps from 180 reach 80 or 280, so the angle never passes 0, a case with its own
            // test below.
            wheel->transform().setEulerAngles({0, 0, 180 + stepDegrees * float(frame)});
            g.f.step();
            if (!g.shots.empty()) clicks.push_back(frame);
            g.shots.clear();
        }
        // Falling z counts up from -1: the first click on the fourth frame; rising z counts down from -1:
        // on the third. Then one every third frame.
        const std::vector<int> expected =
            stepDegrees < 0 ? std::vector<int>{4, 7, 10} : std::vector<int>{3, 6, 9};
        // Falling, the count runs 9, 19, 29, 39 and passes 30 on frame 4; rising, it runs -11,
        // -21, -31 and does so on frame 3. A click puts it back to 0, so from then on three steps
        // of 10 are enough, and reaching 30 exactly counts.
        EXPECT_EQ(clicks, expected);
    }
}

TEST(AudioEmitters, WheelCrossingZeroClicksAtOnceAndRestartsTheCount) {
    GameAudioFixture g;
    auto* wheel = addAt<WheelRotationFMODSoundEmiter>(g, "Wheel");
    wheel->wheelStepSound = "event:/SFX/A";
    wheel->degreesOfSeparation = 30;
    wheel->transform().setEulerAngles({0, 0, 5});
    g.f.step();
    wheel->transform().setEulerAngles({0, 0, 355}); // a 10 degree turn that reads as -350
    g.f.step();
    // One click, not the eleven that 350 / 30 would make, and no remainder is kept: the count goes
    // straight back to 0.
    EXPECT_EQ(g.shots.size(), 1u);
    EXPECT_EQ(wheel->accumulatedRotation, 0);
}

TEST(AudioEmitters, TriggerLerpRampsOnSwitchOnOrOnlyOnRequest) {
    GameAudioFixture g;
    g.music->PlayMusic(MusicName::Caminata, nullptr, false);
    const std::string piece = "event:/Music/Piece";

    // Inactive while the fields are filled in, since switching the object on is itself what may
    // start the ramp.
    engine::SceneObject* o = g.f->world().CreateObject("Trigger", nullptr, false);
    auto* trigger = o->AddComponent<TriggerLerpParameter>();
    trigger->musicName = MusicName::Caminata;
    trigger->parameter = "Level";
    trigger->from = 100;
    trigger->to = 0;
    trigger->lerpTime = 0;
    trigger->stopAtEnd = true;
    trigger->isTriggerableOnBySpecificFunction = true;
    o->SetActive(true);
    EXPECT_TRUE(g.sound->lerpPool.empty()) << "waits for TriggerLerp()";
    call(*g.f, *trigger, "TriggerLerp");
    ASSERT_EQ(g.sound->lerpPool.size(), 1u);
    EXPECT_EQ(g.sound->lerpPool[0]->EventName(), piece);
    EXPECT_TRUE(g.sound->lerpPool[0]->StopAtEnd());
    // The first frame moves the ramp to the active list; the second writes its target and stops
    // the event, as the length is 0.
    g.f.step(2);
    EXPECT_FALSE(g.sound->FindEvent(piece).valid()) << "ramped with no wait, then stopped";

    // Switched on, without the flag: it ramps each time, and TriggerLerp() does nothing.
    g.music->PlayMusic(MusicName::Caminata, nullptr, false);
    // The flag makes the two ways of starting exclusive: with it only TriggerLerp() ramps, without
    // it only switching on does.
    trigger->isTriggerableOnBySpecificFunction = false;
    trigger->stopAtEnd = false;
    trigger->TriggerLerp();
    EXPECT_TRUE(g.sound->lerpPool.empty());
    // Only the change from off to on triggers. No frame runs between the two rounds, so the first
    // ramp is still pending when the second joins it, and the pool grows to 2.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(g.sound->lerpPool.size(), 1u);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(g.sound->lerpPool.size(), 2u);

    // A piece without a row has no event to ramp.
    g.sound->lerpPool.clear();
    trigger->musicName = MusicName::Tormenta;
    o->SetActive(false);
    o->SetActive(true);
    // The pool was emptied by hand just before, so anything in it now would have come from this
    // switch-on.
    EXPECT_TRUE(g.sound->lerpPool.empty());
}

TEST(AudioEmitters, TriggerOneShotPlaysEachTimeItIsSwitchedOn) {
    GameAudioFixture g;
    engine::SceneObject* o = g.f->world().CreateObject("Trigger", nullptr, false);
    o->transform().setPosition(kOwn);
    auto* trigger = o->AddComponent<TriggerOneShot>();
    // This musicName is an event path, while the one in TriggerLerpParameter is a MusicName value.
    trigger->musicName = "event:/SFX/A";
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    ASSERT_EQ(g.shots.size(), 2u);
    // The object stands at kOwn, yet the shot is played at the origin.
    EXPECT_EQ(g.shots[1].position, kZero);
    trigger->musicName.clear();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(g.shots.size(), 2u) << "an empty path plays nothing";
}
