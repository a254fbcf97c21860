// The camera pan through the real input path, its settings files, and the camera rigs, on the
// tests/fixtures/oc scenes.
#include "OcFixture.h"
#include "input/CameraController.h"
#include "input/CameraFollowCamera.h"
#include "input/CameraMovementController.h"
#include "input/CameraSettings.h"
#include "input/ChooseCameraVirtual.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Resources.h"

#include <cmath>
#include <fstream>

namespace {

using oc_test::screenOf;

struct Pan : oc_test::Scene {
    Pan() : oc_test::Scene("OcPan") {
        pan = CameraMovementController::Instance.get();
        vcam = find("VCam");
        input->allowPaneo = true;
    }
    engine::Vector3 cam() { return vcam->transform().position(); }
    // Every vcam position while a drag runs and for `after` frames once it ends.
    std::vector<engine::Vector3> dragAndWatch(engine::Vector2 a, engine::Vector2 b, int frames, int after) {
        std::vector<engine::Vector3> seen;
        engine->input().fingerDown(0, a);
        step();
        for (int i = 1; i <= frames; ++i) {
            engine->input().fingerMove(0, a + (b - a) * (static_cast<float>(i) / frames));
            step();
            seen.push_back(cam());
        }
        engine->input().fingerUp(0, b);
        for (int i = 0; i < after; ++i) {
            step();
            seen.push_back(cam());
        }
        return seen;
    }
    CameraMovementController* pan = nullptr;
    engine::SceneObject* vcam = nullptr;
};

TEST(CameraMovementController, APanMovesTheCameraAgainstTheFingerThenGlidesForASecond) {
    Pan p;
    ASSERT_NE(p.pan, nullptr);
    // Rightward and upward finger: the camera goes left and down, frame after frame.
    p->input().fingerDown(0, {900, 200});
    p.step();
    EXPECT_EQ(p.input->currentInputPhase, InputPhase::Pan);
    EXPECT_EQ(p.pan->lastPanPosition, engine::Vector3(900, 200, 0));
    engine::Vector3 before = p.cam();
    for (int i = 1; i <= 10; ++i) {
        p->input().fingerMove(0, {900.0f + 10 * i, 200.0f + 5 * i});
        p.step();
        engine::Vector3 now = p.cam();
        EXPECT_LT(now.x, before.x) << "frame " << i;
        EXPECT_LT(now.y, before.y) << "frame " << i;
        EXPECT_FLOAT_EQ(now.z, -10);
        before = now;
    }
    EXPECT_NEAR(p.pan->direction.x, -10.0f / 1280, 1e-6) << "viewport units";
    EXPECT_NEAR(p.pan->direction.y, -5.0f / 720, 1e-6);
    EXPECT_EQ(p.find("Main Camera")->transform().position().xy(), p.cam().xy()) << "the main camera is on it";

    // After the lift the camera keeps going the same way, and stops after one second of game time.
    p->input().fingerUp(0, {1000, 250});
    int glide = 0;
    while (p.pan->panCurveTime > 0 && glide < 200) {
        engine::Vector3 was = p.cam();
        p.step();
        if (p.pan->panCurveTime > 0) {
            EXPECT_LT(p.cam().x, was.x) << "glide frame " << glide;
        }
        ++glide;
    }
    // Ten glide units at ten a second: 30 frames of 1/30 s, give or take the float sum of the clock, then
    // the frame that ends it.
    EXPECT_NEAR(glide - 1, 30, 1);
    EXPECT_EQ(p.input->lastDirectionPaned, engine::Vector3::zero());
    engine::Vector3 rest = p.cam();
    p.step(10);
    EXPECT_EQ(p.cam(), rest);
}

TEST(CameraMovementController, TheCameraNeverLeavesTheLimitsDraggingOrGliding) {
    Pan p;
    // Hard flings towards each corner: every frame of the drag and of the glide stays inside, and the
    // camera ends pinned on the limits it was flung at.
    struct Fling {
        engine::Vector2 from, to;
        float wantX, wantY;
    } flings[] = {{{1200, 650}, {80, 60}, 4, 3},
                  {{80, 60}, {1200, 650}, -4, -3},
                  {{80, 650}, {1200, 60}, -4, 3},
                  {{1200, 60}, {80, 650}, 4, -3}};
    for (const Fling& f : flings) {
        for (int round = 0; round < 3; ++round)
            for (engine::Vector3 c : p.dragAndWatch(f.from, f.to, 4, 40)) {
                EXPECT_GE(c.x, -4);
                EXPECT_LE(c.x, 4);
                EXPECT_GE(c.y, -3);
                EXPECT_LE(c.y, 3);
            }
        EXPECT_FLOAT_EQ(p.cam().x, f.wantX);
        EXPECT_FLOAT_EQ(p.cam().y, f.wantY);
    }
}

TEST(CameraMovementController, AxisSwitchesShapeTheDragButNotTheGlide) {
    // One scene at a time: the long-lived managers of a live scene would serve the next one too.
    {
        Pan p;
        p.pan->moveInX = false;
        for (engine::Vector3 c : p.dragAndWatch({300, 100}, {700, 600}, 10, 0))
            EXPECT_FLOAT_EQ(c.x, 0) << "a diagonal drag moves only vertically";
        EXPECT_LT(p.cam().y, -0.2f);
        // The glide replays the whole last direction, x included.
        p.step(30);
        EXPECT_LT(p.cam().x, -1e-3f);
    }
    {
        Pan q;
        q.pan->moveInY = false;
        for (engine::Vector3 c : q.dragAndWatch({300, 100}, {700, 600}, 10, 0))
            EXPECT_FLOAT_EQ(c.y, 0);
        EXPECT_LT(q.cam().x, -0.2f);
        q.step(30);
        EXPECT_LT(q.cam().y, -1e-3f);
    }
}

TEST(CameraMovementController, AStillFrameMovesNothingAndKeepsTheLastDirection) {
    Pan p;
    p->input().fingerDown(0, {300, 300});
    p.step();
    p->input().fingerMove(0, {330, 300});
    p.step();
    const engine::Vector3 kept = p.input->lastDirectionPaned;
    ASSERT_LT(kept.x, 0);
    const engine::Vector3 at = p.cam();
    p.step(); // the finger stays where it is
    EXPECT_EQ(p.pan->direction, engine::Vector3::zero());
    EXPECT_EQ(p.input->lastDirectionPaned, kept);
    EXPECT_EQ(p.pan->lastPanPosition, engine::Vector3(330, 300, 0));
    EXPECT_EQ(p.cam(), at);
    // A touch on an interactable presses it and never pans.
    p->input().fingerUp(0, {330, 300});
    p.step(40);
    const engine::Vector2 c = p.cam().xy();
    p->input().fingerDown(0, screenOf(-c.x, -c.y)); // the button at the origin, wherever the pan left it
    p.step();
    EXPECT_EQ(p.input->currentInputPhase, InputPhase::Held);
}

TEST(CameraMovementController, SpeedsComeFromTheDeviceClassSettings) {
    {
        Pan tablet; // 1280 x 720 at 160 dpi: about 9 inches
        EXPECT_EQ(CameraController::Instance->currentPlatform, Platform::Tablet);
        EXPECT_FLOAT_EQ(tablet.pan->cameraSpeed, 3);
        EXPECT_FLOAT_EQ(tablet.pan->distanceToMove, 1.2f);
        EXPECT_FLOAT_EQ(tablet.pan->camSettings_Default.zoomSensitivity, 0.1f);
    }
    engine::EngineOptions phone;
    phone.dpi = 400;
    oc_test::Scene s("OcPan", phone);
    EXPECT_EQ(CameraController::Instance->currentPlatform, Platform::Smartphone);
    EXPECT_FLOAT_EQ(CameraMovementController::Instance->distanceToMove, 0.9f);
    EXPECT_FALSE(s->log().contains("default camera settings"));
}

// An engine on a scratch assets folder, with or without a settings file.
struct Scratch {
    explicit Scratch(const char* name, const char* smartphoneFile) : dir(velun::test::tempDir(name)) {
        if (smartphoneFile) {
            std::filesystem::create_directories(dir / "CameraSettingsSO/RudodavaVavez");
            std::ofstream(dir / "CameraSettingsSO/RudodavaVavez/Smartphone.json") << smartphoneFile;
        }
        fixture = std::make_unique<velun::test::EngineFixture>(dir.string());
        pan = (*fixture)->world().CreateObject("Pan")->AddComponent<CameraMovementController>();
        fixture->step(); // starts it: no camera holder, so the phone settings
    }
    engine::Log& log() { return (*fixture)->log(); }
    std::filesystem::path dir;
    std::unique_ptr<velun::test::EngineFixture> fixture;
    CameraMovementController* pan = nullptr;
};

TEST(CameraSettings, AMissingOrBrokenFileGivesDefaultsAndSaysWhy) {
    const CameraSettings defaults;
    {
        Scratch s("oc-settings-missing", nullptr);
        EXPECT_EQ(s.log().count("CameraSettings"), 1u);
        EXPECT_TRUE(s.log().contains("CameraSettings: CameraSettingsSO/RudodavaVavez/Smartphone is missing; "
                                     "default camera settings used"));
        EXPECT_FLOAT_EQ(s.pan->cameraSpeed, defaults.panSpeed);
        EXPECT_FLOAT_EQ(s.pan->distanceToMove, defaults.panSensitivity);
    }
    struct Case {
        const char* file;
        std::vector<const char*> lines;
    } cases[] = {
        {"{ \"panSpeed\": 7 ", {"Smartphone.json: /panSpeed: line 1, column 17: invalid JSON"}},
        {"[1, 2]", {"Smartphone.json: /: expected an object of camera settings, found an array"}},
        {R"({ "cameraStartSize": 5, "cameraMinZoom": 3, "cameraMaxZoom": 8, "panSpeed": "fast",
              "panSensitivity": 4, "zoomSpeed": 1, "zoomSensitivity": 0.1, "tilt": 2 })",
         {"Smartphone.json: /tilt: unknown key \"tilt\"",
          "Smartphone.json: /panSpeed: expected a number from -1e+06 to 1e+06, found a string"}},
        {R"({ "cameraStartSize": 5, "cameraMinZoom": 3, "cameraMaxZoom": 8, "panSpeed": 1,
              "panSensitivity": 4, "zoomSpeed": 1e30, "zoomSensitivity": 0.1, "pan/Speed": 2 })",
         {"Smartphone.json: /pan~1Speed: unknown key \"pan/Speed\"",
          "Smartphone.json: /zoomSpeed: expected a number from -1e+06 to 1e+06, found 1e+30"}},
        {R"({ "panSpeed": 7, "panSensitivity": 4 })", {"Smartphone.json: /: missing \"cameraStartSize\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Scratch s("oc-settings-broken", c.file);
        for (const char* line : c.lines)
            EXPECT_TRUE(s.log().contains(std::string("CameraSettingsSO/RudodavaVavez/") + line)) << line;
        EXPECT_TRUE(s.log().contains("is broken; default camera settings used"));
        EXPECT_FLOAT_EQ(s.pan->cameraSpeed, defaults.panSpeed) << "nothing of a bad file is used";
        EXPECT_FLOAT_EQ(s.pan->distanceToMove, defaults.panSensitivity);
    }
}

TEST(CameraSettings, TheGamesOwnFilesLoad) {
    engine::Log log;
    engine::Resources resources(log, VELUN_DEFAULT_ASSETS);
    for (Platform p : {Platform::Smartphone, Platform::Tablet}) {
        auto settings = CameraSettings::Load(resources, log, p);
        ASSERT_TRUE(settings.has_value()) << CameraSettings::ResourcePath(p);
        EXPECT_GT(settings->panSpeed, 0);
        EXPECT_GT(settings->panSensitivity, 0);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST(CameraMovementController, SmoothingNeverUsesATimeBelowItsFloor) {
    // A zero or negative speed, or a stopped clock, would make the spring divide by zero.
    for (float speed : {0.0f, -2.0f}) {
        Pan p;
        p.pan->cameraSpeed = speed;
        for (engine::Vector3 c : p.dragAndWatch({300, 300}, {400, 300}, 5, 40)) {
            EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << speed;
            EXPECT_GE(c.x, -4);
        }
        EXPECT_LT(p.cam().x, 0) << "it still pans";
    }
    Pan stopped;
    stopped.input->timeScale = 0;
    stopped.step();
    for (engine::Vector3 c : stopped.dragAndWatch({300, 300}, {400, 300}, 5, 5)) {
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
        EXPECT_EQ(c, engine::Vector3(0, 0, -10)) << "no game time, no movement";
    }
}

TEST(CameraMovementController, MissingLimitsLeaveThatAxisFree) {
    Pan p;
    p.pan->leftLimit.reset();
    for (int round = 0; round < 3; ++round)
        p.dragAndWatch({80, 360}, {1200, 360}, 4, 40);
    EXPECT_LT(p.cam().x, -4.5f);
    EXPECT_EQ(CameraMovementController::Instance.get(), p.pan) << "the scene's controller";
}

// ---- camera rigs -----------------------------------------------------------------------------------------

TEST(ChooseCameraVirtual, EveryRigOfTheDeviceClassGoesLiveInsteadOfTheDefault) {
    auto active = [&](oc_test::Scene& s, const char* n) {
        return s->world().FindIncludingInactive(n)->activeSelf();
    };
    {
        oc_test::Scene tablet("OcCameras");
        EXPECT_FALSE(active(tablet, "Default"));
        EXPECT_TRUE(active(tablet, "TabletRig"));
        EXPECT_TRUE(active(tablet, "TabletExtra"));
        EXPECT_FALSE(active(tablet, "PhoneRig"));
        EXPECT_EQ(tablet->log().count("Tablet"), 2u) << "one line per matching rig";
        tablet.step();
        EXPECT_EQ(tablet.get<ChooseCameraVirtual>("Chooser"), nullptr) << "it removes itself";
    }
    engine::EngineOptions options;
    options.dpi = 400;
    oc_test::Scene phone("OcCameras", options);
    EXPECT_FALSE(active(phone, "Default"));
    EXPECT_TRUE(active(phone, "PhoneRig"));
    EXPECT_FALSE(active(phone, "TabletRig"));
}

TEST(CameraFollowCamera, KeepsLevelWithTheFollowedCameraOnOneAxis) {
    oc_test::Scene s("OcCameras");
    engine::SceneObject* cam = s.find("Main Camera");
    cam->transform().setPosition({2, 3, -10});
    s.step(2);
    // Placed on its start marker when enabled, then y and depth follow; x stays.
    EXPECT_EQ(s.find("Backdrop")->transform().position().x, 5);
    EXPECT_EQ(s.find("Strip")->transform().position().y, 1);
    engine::SceneObject* backdrop = s.find("Backdrop");
    engine::SceneObject* strip = s.find("Strip");
    engine::Vector3 c = cam->transform().position();
    s.step(); // the brain moved the camera after last frame's physics steps; this frame's steps catch up
    EXPECT_EQ(backdrop->transform().position(), engine::Vector3(5, c.y, c.z));
    EXPECT_EQ(strip->transform().position(), engine::Vector3(c.x, 1, c.z));
}

} // namespace
