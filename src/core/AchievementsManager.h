#pragma once
// The game's link to the games service: signs the player in (remembering the outcome in the preferences),
// opens the achievements screen, and is the one entry through which stages report an achievement by its
// number. Without a platform service it uses the local one.
#include "core/GamesService.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Animator;
}
class ColorSetting;

class AchievementsManager : public engine::Component {
public:
    static engine::Ref<AchievementsManager> Instance;
    static constexpr int FAILED_SIGN_IN = -1;
    static constexpr int REJECT_SIGN_IN = 0;
    static constexpr int SUCCESS_SIGN_IN = 1;
    static constexpr int kFirstAchievement = 1;
    static constexpr int kAchievementCount = 12;

    engine::Ref<ColorSetting> achBtn;
    std::string hasUserTriedSignIn = "hasUserTriedSignIn";
    bool isUserLoggedIn = false;
    // Runs the sign-in initialiser at start (the scene binding of the long-lived managers).
    bool signInAtStart = true;

    // The service id of achievement `number` (1 is the title achievement, 2 to 12 the stages'); empty for
    // a number outside the table.
    static std::string IdOf(int number);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void SignIn();
    void Report(int achievementId);
    // Reports through the running manager; a scene played without the long-lived managers reports nothing.
    static void ReportIfRunning(int achievementId);
    void ShowAchievementUI(engine::Animator* anim);
    void ShowAchievements(engine::Animator* anim);
    void LogInSuccess();
    void LogInRejected();

    // The service in use (the local one unless another was given).
    GamesService& service();
    void setService(std::unique_ptr<GamesService> service) { service_ = std::move(service); }

private:
    std::unique_ptr<GamesService> service_;
};
