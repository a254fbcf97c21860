/*
 * Finds a piece's row through an index from MusicName to position in the music list, built when
 * the first instance awakes. Reading a path, switching to the loop version and playing all go
 * through row, so a piece without a row is quietly ignored everywhere.
 */
#include "audio/MusicManager.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"

engine::Ref<MusicManager> MusicManager::Instance;

void MusicManager::Music::Reflect(engine::StructFields<Music>& fields) {
    fields.field("musicID", &Music::musicID)
        .field("musicName", &Music::musicName)
        .field("musicNameLoop", &Music::musicNameLoop)
        .field("useLoopVersion", &Music::useLoopVersion);
}

VELUN_REGISTER_TYPE(MusicManager, engine::Component) {
    type.executionOrder(-50);
    type.field("music", &MusicManager::music);
}

void MusicManager::Awake() {
    // A second table (a second copy of the manager object) stays in the scene but is never consulted.
    if (Instance) return;
    Instance = this;
    Init_MusicDicSearch();
}

void MusicManager::OnDestroy() {
    // Only the instance in use clears the reference; a spare copy being destroyed leaves it alone.
    if (Instance.get() == this) Instance.reset();
}

// The index stores positions, so it must be rebuilt after rows are added, removed or reordered.
void MusicManager::Init_MusicDicSearch() {
    musicDicSearch.clear();
    // One row per piece; should data repeat a piece, the first row is the one that counts.
    for (int i = 0; i < int(music.size()); ++i)
        musicDicSearch.emplace(music[size_t(i)].musicID, i);
}

const MusicManager::Music* MusicManager::row(MusicName musicName) const {
    auto it = musicDicSearch.find(musicName);
    // The range check covers a list that has shrunk since the index was built.
    if (it == musicDicSearch.end() || it->second < 0 || it->second >= int(music.size())) return nullptr;
    return &music[size_t(it->second)];
}

std::optional<std::string> MusicManager::GetMusicString(MusicName musicName) const {
    const Music* m = row(musicName);
    if (!m) return std::nullopt;
    // The answer changes once SetUseLoopVersion has run: an event started under the regular path
    // can then no longer be found with the string returned here.
    return m->useLoopVersion ? m->musicNameLoop : m->musicName;
}

void MusicManager::SetUseLoopVersion(MusicName musicName) {
    // A non-null row proves the key is present, so at() cannot throw.
    if (row(musicName)) music[size_t(musicDicSearch.at(musicName))].useLoopVersion = true;
}

void MusicManager::PlayMusic(MusicName musicName, const engine::Transform* sourceTransform, bool is3D) {
    std::optional<std::string> path = GetMusicString(musicName);
    if (!path) return;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayEvent(*path, sourceTransform, is3D);
}
