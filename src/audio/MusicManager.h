#pragma once
// The music table: turns a music piece into the audio event path of its current version (regular or
// loop) and plays pieces through the sound manager. Stages reach a piece that another stage started by
// asking for its path again, since that path is the name it sits under in the sound manager.
#include "audio/MusicName.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
template <class S> class StructFields;
} // namespace engine

class MusicManager : public engine::Component {
public:
    struct Music {
        MusicName musicID = MusicName::None;
        engine::AudioEventPath musicName;
        engine::AudioEventPath musicNameLoop;
        bool useLoopVersion = false;

        static void Reflect(engine::StructFields<Music>& fields);
    };

    static engine::Ref<MusicManager> Instance;

    std::vector<Music> music;
    std::map<MusicName, int> musicDicSearch;

    // No string for a piece without a row; callers then do nothing at all.
    std::optional<std::string> GetMusicString(MusicName musicName) const;
    void SetUseLoopVersion(MusicName musicName);
    void PlayMusic(MusicName musicName, const engine::Transform* sourceTransform, bool is3D);
    void Init_MusicDicSearch();

    void Awake() override;
    void OnDestroy() override;

private:
    const Music* row(MusicName musicName) const;
};
