// The achievements manager, its local games service and store, and the sign-in button, on
// tests/fixtures/presentation/scenes/AchievementsStage.json (a stage that reports achievement 2 twice and
// then opens the achievements screen) and the Animators scene.
#include "PresentationFixture.h"
#include "core/AchievementStore.h"
#include "core/AchievementsManager.h"
#include "core/ColorSetting.h"
#include "core/LocalGamesService.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/services/Preferences.h"
#include "support/KillWhileWriting.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using presentation_test::Scene;

int countLines(engine::Engine& e, const std::string& part) {
    const auto& lines = e.log().lines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

engine::EngineOptions withPrefs(const std::filesystem::path& prefs) {
    engine::EngineOptions o;
    o.prefsPath = prefs.string();
    return o;
}

// A service whose sign-in always fails; it counts the attempts.
class RefusingService : public GamesService {
public:
    int attempts = 0;
    int shown = 0;
    bool IsAuthenticated() const override { return false; }
    void Authenticate(std::function<void(bool)> done) override {
        ++attempts;
        done(false);
    }
    bool UnlockAchievement(const std::string&) override { return false; }
    bool IsUnlocked(const std::string&) const override { return false; }
    void ShowAchievementsUI() override { ++shown; }
};

TEST(AchievementsManager, AReportedAchievementUnlocksOnceAndSurvivesARestart) {
    const std::filesystem::path prefs = velun::test::tempDir("achievements") / "prefs.json";
    {
        Scene s("AchievementsStage", withPrefs(prefs));
        s.step(30);
        EXPECT_EQ(countLines(*s.engine, "achievement unlocked: achievement_schema"), 1);
        EXPECT_EQ(countLines(*s.engine, "achievements panel: 1 / 12 unlocked"), 1);
        EXPECT_TRUE(AchievementsManager::Instance->service().IsUnlocked("achievement_schema"));
        EXPECT_EQ(s.engine->prefs().GetInt("hasUserTriedSignIn"), AchievementsManager::SUCCESS_SIGN_IN);
        // An unknown number is one line and nothing else.
        AchievementsManager::Instance->Report(99);
        AchievementsManager::Instance->Report(0);
        EXPECT_EQ(countLines(*s.engine, "AchievementsManager: no achievement"), 2);
        s.engine->quit();
        EXPECT_EQ(s.engine->prefs().GetInt("HasLogInPopUpBeenShown", -1), 0);
    }
    std::ifstream in(AchievementStore::besidePreferences(prefs));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("achievement_schema"), text.str().rfind("achievement_schema")) << "one record";

    Scene again("AchievementsStage", withPrefs(prefs));
    EXPECT_TRUE(AchievementsManager::Instance->service().IsUnlocked("achievement_schema"));
    EXPECT_FALSE(AchievementsManager::Instance->service().IsUnlocked("achievement_guidance"));
    again.step(30);
    EXPECT_EQ(countLines(*again.engine, "achievement unlocked"), 0);
    EXPECT_EQ(countLines(*again.engine, "achievements panel: 1 / 12 unlocked"), 1);
    auto* local = dynamic_cast<LocalGamesService*>(&AchievementsManager::Instance->service());
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->panel(), nullptr);
    EXPECT_NE(again.engine->world().Find("AchievementsPanel/Row_achievement_schema"), nullptr);
}

// With the answer of the last attempt stored as 0, the player is not asked again at start; absent or 1,
// they are. Opening the screen always asks, and a refusal plays "NotAvailable" on the animator given,
// or nothing at all without one.
TEST(AchievementsManager, SignInFollowsTheStoredAnswerAndARefusalWithoutAnAnimatorIsQuiet) {
    struct Case {
        int stored; // -1: no key
        int attempts;
    };
    for (const Case& c : {Case{-1, 1}, Case{1, 1}, Case{0, 0}}) {
        Scene s("Animators");
        if (c.stored >= 0)
            s.engine->prefs().SetInt("hasUserTriedSignIn", c.stored);
        else
            s.engine->prefs().DeleteKey("hasUserTriedSignIn");
        engine::SceneObject* holder = s.engine->world().CreateObject("Managers");
        auto* manager = holder->AddComponent<AchievementsManager>();
        auto service = std::make_unique<RefusingService>();
        RefusingService* refusing = service.get();
        manager->setService(std::move(service));
        s.step();
        EXPECT_EQ(refusing->attempts, c.attempts) << "stored " << c.stored;
        EXPECT_EQ(s.engine->prefs().GetInt("hasUserTriedSignIn", -1), 0) << "a refusal stores 0";

        manager->ShowAchievementUI(nullptr);
        EXPECT_EQ(refusing->attempts, c.attempts + 1);
        auto* anim = s.get<engine::Animator>("Calc");
        manager->ShowAchievements(anim);
        EXPECT_EQ(anim->GetCurrentStateName(), "NotAvailable");
        EXPECT_EQ(refusing->shown, 0);
    }
}

TEST(ColorSetting, TriggersOnlyOnAChangeOfState) {
    Scene s("Animators");
    engine::SceneObject* button = s.find("Other");
    button->SetActive(false);
    auto* setting = button->AddComponent<ColorSetting>();
    setting->anim = button->GetComponent<engine::Animator>();
    setting->isStateActivated = true;
    button->SetActive(true);
    engine::Animator& anim = *setting->anim;
    EXPECT_TRUE(anim.GetBool("LogIn")) << "shown signed in when it comes on";
    anim.ResetTrigger("LogIn");
    setting->UpdateState(false);
    EXPECT_TRUE(anim.GetBool("NotLogIn"));
    anim.ResetTrigger("NotLogIn");
    setting->UpdateState(false);
    EXPECT_FALSE(anim.GetBool("NotLogIn")) << "no change, no trigger";
    setting->UpdateState(true);
    EXPECT_TRUE(anim.GetBool("LogIn"));
}

// A child unlocks one new achievement after another and is killed at a random moment: the store always
// opens without complaint and holds every unlock that was confirmed, plus at most the one in flight.
TEST(AchievementStore, SurvivesBeingKilledWhileWriting) {
    const std::filesystem::path file = velun::test::tempDir("achievement-kill") / "achievements.json";
    const velun::test::KillRounds r = velun::test::KillWhileWriting(
        120, 20261225,
        [&](const std::function<void(int)>& confirm) {
            engine::Log log;
            AchievementStore store(log, file);
            for (int i = static_cast<int>(store.unlocked().size());; ++i) {
                if (!store.Add("a" + std::to_string(i), i)) _exit(2);
                confirm(i);
            }
        },
        [&](int confirmed, int round, int& durable) {
            engine::Log log;
            AchievementStore store(log, file);
            const int count = static_cast<int>(store.unlocked().size());
            EXPECT_TRUE(log.lines().empty()) << "round " << round << ": " << log.lines().front();
            EXPECT_GE(count - 1, confirmed) << "round " << round;
            EXPECT_LE(count - 1, confirmed + 1) << "round " << round;
            durable = count - 1;
            return log.lines().empty() && count - 1 >= confirmed && count - 1 <= confirmed + 1;
        },
        20000);
    EXPECT_GT(r.roundsWithWrites, 0);
    EXPECT_GT(r.durable, 0);
}

} // namespace
