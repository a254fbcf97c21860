#pragma once
// Knows the fixed order of the story stages, keeps the player's progress in the preferences store and loads
// scenes behind a pulsing loading label. One lives for the whole run, on the "GameManager" object.
#include "core/ControlType.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {
struct AsyncOperation;
}
class UITextController;

class LevelManager : public engine::Component {
public:
    static engine::Ref<LevelManager> Instance;

    ControlType controlType = ControlType::None;
    engine::Vector3 cursorPosition{};
    bool previousLevelHasBeenPlayed = false;
    engine::Ref<UITextController> txt_loading;
    std::string startLevelName = "0_Prologue";
    std::string endLevelName = "99_DanceDanceRevolution";

    std::map<int, std::string> hashLevels;
    std::unordered_map<std::string, int> hashLevelsID;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool GetLevelProgress();
    int GetLevelID(const std::string& levelname);
    void SaveNextLevelProgress(const std::string& currentLevel);
    void SavePrologueDone();
    void ResetProgress();
    bool ResetProgressByChoice();
    void LoadScene(const std::string& sceneName);
    void LoadLevelFromProgress();
    void LoadLevelFromStartLevel();
    void LoadNextLevel(const std::string& currentLevel);
    void LoadLevel(const std::string& currentLevel, bool saveProgress);
    std::string GetNextLevel(const std::string& currentLevel);
    engine::Routine LoadNewScene(std::string level);
    void UpdateCursorAndControlInfo();

    const std::string& menuName() const { return menuLevelName; }
    // True from the start of a load until the new scene is active (or the load failed).
    bool loadUnderWay() const;

private:
    void Init_HashLevels();
    void Init_HashLevelsID();
    void startLoading(const std::string& level);

    std::string menuLevelName = "ChooseLevel";
    std::shared_ptr<engine::AsyncOperation> loadOp_;
};
