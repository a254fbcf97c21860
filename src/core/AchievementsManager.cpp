/*
 * Runs sign-in, reports and the achievements screen through one GamesService, and keeps the
 * sign-in outcome in the preferences. Awake claims the shared Instance, and Start signs in only
 * from the manager that holds it. Answers to Authenticate arrive in callbacks that look the
 * manager up again through a Ref and drop the answer if it has gone.
 */
#include "core/AchievementsManager.h"

#include "core/ColorSetting.h"
#include "core/LocalGamesService.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/services/Preferences.h"
#include "presentation/TextTranslatorController.h"

#include <array>

engine::Ref<AchievementsManager> AchievementsManager::Instance;

namespace {

constexpr std::array<const char*, AchievementsManager::kAchievementCount> kAchievements{
    "achievement_velun",   "achievement_schema",      "achievement_guidance",    "achievement_its_time",
    "achievement_gateway", "achievement_remember",    "achievement_focal",       "achievement_let_go",
    "achievement_freedom", "achievement_combination", "achievement_composition", "achievement_full_circle",
};

} // namespace

std::string AchievementsManager::IdOf(int number) {
    // Numbers count from 1 and the table from 0: 1 gives index 0, 12 gives index 11, while 0 and
    // 13 fall outside and give an empty string.
    const int i = number - kFirstAchievement;
    return i >= 0 && i < kAchievementCount ? kAchievements[static_cast<size_t>(i)] : "";
}

void AchievementsManager::Awake() {
    // The first manager keeps the place. A second one is not removed here, which is why Start and
    // OnDestroy compare Instance with this before acting.
    if (!Instance) Instance = this;
}

void AchievementsManager::Start() {
    if (signInAtStart && Instance.get() == this) SignIn();
}

void AchievementsManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

GamesService& AchievementsManager::service() {
    // The local service is made on first use, so one handed to setService before that is kept.
    if (!service_) {
        std::vector<std::string> list;
        for (const char* id : kAchievements)
            list.emplace_back(id);
        // Shown names come from the translations when they have the id; only ids the file holds are asked
        // for, so a missing one is no log line.
        auto namer = [](const std::string& id) -> std::optional<std::string> {
            TextTranslatorController* tr = TextTranslatorController::Instance.get();
            if (!tr || !tr->datosJSON.find(id)) return std::nullopt;
            return tr->GetText(id);
        };
        service_ = std::make_unique<LocalGamesService>(engine(), std::move(list), namer);
    }
    return *service_;
}

void AchievementsManager::SignIn() {
    engine::Preferences& prefs = engine().prefs();
    // A stored 0 is REJECT_SIGN_IN and ends the attempt here; a missing key or a stored 1 goes on
    // to authenticate. ShowAchievements does not look at this key, so a player who once refused
    // can still sign in there, and LogInSuccess then replaces the 0 with 1.
    if (prefs.HasKey(hasUserTriedSignIn) && prefs.GetInt(hasUserTriedSignIn) == 0) return;
    engine::Ref<AchievementsManager> self(this);
    service().Authenticate([self](bool ok) {
        AchievementsManager* m = self.get();
        if (!m) return;
        if (ok)
            m->LogInSuccess();
        else
            m->engine().prefs().SetInt(m->hasUserTriedSignIn, REJECT_SIGN_IN);
    });
}

void AchievementsManager::LogInSuccess() {
    isUserLoggedIn = true;
    engine().prefs().SetInt(hasUserTriedSignIn, SUCCESS_SIGN_IN);
    if (ColorSetting* btn = achBtn.get()) btn->UpdateState(true);
}

void AchievementsManager::LogInRejected() {
    engine().prefs().SetInt(hasUserTriedSignIn, REJECT_SIGN_IN);
}

void AchievementsManager::OnApplicationQuit() {
    // Put back to 0 on quitting, so a value set during this run does not carry over to the next.
    engine().prefs().SetInt("HasLogInPopUpBeenShown", 0);
}

void AchievementsManager::Report(int achievementId) {
    const std::string id = IdOf(achievementId);
    // An unknown number is logged and dropped before the service is asked for, so it cannot cause
    // one to be made.
    if (id.empty()) {
        engine().log().warn("AchievementsManager: no achievement " + std::to_string(achievementId));
        return;
    }
    service().UnlockAchievement(id);
}

void AchievementsManager::ReportIfRunning(int achievementId) {
    if (AchievementsManager* achievements = Instance.get()) achievements->Report(achievementId);
}

void AchievementsManager::ShowAchievementUI(engine::Animator* anim) {
    ShowAchievements(anim);
}

// A signed-in player gets the screen at once. Otherwise it opens only after a successful sign-in;
// a failure plays "NotAvailable" on the given animator and, unlike in SignIn, stores no rejection.
void AchievementsManager::ShowAchievements(engine::Animator* anim) {
    GamesService& s = service();
    if (s.IsAuthenticated()) {
        s.ShowAchievementsUI();
        return;
    }
    engine::Ref<AchievementsManager> self(this);
    // The animator may be destroyed before the answer comes, so the callback holds a Ref and not
    // the bare pointer.
    engine::Ref<engine::Animator> animRef(anim);
    s.Authenticate([self, animRef](bool ok) {
        AchievementsManager* m = self.get();
        if (!m) return;
        if (!ok) {
            // A button without an animator simply shows nothing.
            if (engine::Animator* a = animRef.get()) a->Play("NotAvailable", 0);
            return;
        }
        m->LogInSuccess();
        m->service().ShowAchievementsUI();
    });
}

VELUN_REGISTER_TYPE(AchievementsManager, engine::Component) {
    type.executionOrder(-40); // a long-lived manager: before the stages
    using C = AchievementsManager;
    type.field("achBtn", &C::achBtn)
        .field("hasUserTriedSignIn", &C::hasUserTriedSignIn)
        .field("signInAtStart", &C::signInAtStart)
        .op("SignIn", &C::SignIn)
        .op("Report", &C::Report)
        .op("ShowAchievementUI", &C::ShowAchievementUI)
        .op("ShowAchievements", &C::ShowAchievements)
        .op("LogInSuccess", &C::LogInSuccess)
        .op("LogInRejected", &C::LogInRejected);
}
