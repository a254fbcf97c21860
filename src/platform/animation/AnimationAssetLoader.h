#pragma once
// Reads clips, animator controllers and timelines from JSON text, strictly: every error is reported as
// "file: /json/path: reason" and a file with any error gives nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;
class AnimatorController;
class Registry;
class Timeline;

class AnimationAssetLoader {
public:
    // How a controller finds the clips its states name by path (the AnimationSystem's cache).
    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(const std::string& path,
                                                                          std::vector<std::string>& errors)>;

    AnimationAssetLoader(const Registry& registry, ClipSource clips);

    std::shared_ptr<const AnimationClip> parseClip(const std::string& file, std::string_view text,
                                                   std::vector<std::string>& errors) const;
    std::shared_ptr<const AnimatorController> parseController(const std::string& file, std::string_view text,
                                                              std::vector<std::string>& errors) const;
    std::shared_ptr<const Timeline> parseTimeline(const std::string& file, std::string_view text,
                                                  std::vector<std::string>& errors) const;

private:
    const Registry& registry_;
    ClipSource clips_;
};

} // namespace engine
