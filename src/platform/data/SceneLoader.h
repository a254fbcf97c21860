#pragma once
// Builds objects from scene files and templates. Loading is strict: every error is reported with the file,
// the JSON path and the reason, and a file with any error builds nothing.
//
// A template instance ({"template": "Templates/Piece", ...}) builds the template's object, then applies the
// entry's own values on top: transform values replace, components merge by type, children merge by name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class NameKind;
class Engine;
class SceneObject;
class Transform;

struct LoadResult {
    bool ok = false;
    std::vector<std::string> errors; // "file: /json/path: reason"
    std::vector<SceneObject*> roots;
};

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();

    // Builds a scene file's objects with their creation steps held back; call activate() to run them.
    LoadResult buildScene(const std::string& sceneName);
    void activate(const LoadResult& result);
    SceneObject* instantiateTemplate(const std::string& resourcePath, Transform* parent);
    SceneObject* clone(const SceneObject& original, Transform* parent);

    // Checks a file as a scene or a template without keeping anything; appends its errors.
    bool validateScene(const std::string& sceneName, std::vector<std::string>& errors);
    bool validateTemplate(const std::string& resourcePath, std::vector<std::string>& errors);
    bool sceneExists(const std::string& sceneName) const;
    static std::string sceneResourcePath(const std::string& sceneName);

    // Checks every name of a NameKind the files give (audio events, controllers, timelines): the result is
    // the reason a name is bad, empty when it is fine. None is set for a game run.
    using NameCheck = std::function<std::string(NameKind, const std::string& name)>;
    void setNameCheck(NameCheck check);

    // Forget parsed templates (after an asset edit).
    void clearCache();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
