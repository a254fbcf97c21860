/*
 * Checks how a table of music rows turns a piece into an event path, how the loop flag switches
 * that path for good, and how playing and restoring music go through the table. Most tests build
 * GameAudioFixture, whose table has a row for Caminata and one for Remember, then read the sound
 * manager's event dictionary, its pool of parameter ramps and the audio engine's live instances.
 * StageWithMusicSettings adds a settings object that stays inactive until load() turns it on. The
 * last two tests load assets through EngineFixture and check the data they carry, not playback.
 */
#include "GameAudioFixture.h"

#include "audio/Music_Settings.h"
#include "audio/TriggerLerpParameter.h"
#include "core/LevelManager.h"
#include "input/CameraController.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using velun::test::GameAudioFixture;

TEST(MusicTable, GetMusicStringFollowsTheLoopFlag) {
    GameAudioFixture g;
    EXPECT_EQ(g.music->GetMusicString(MusicName::Caminata), "event:/Music/Piece");
    g.music->SetUseLoopVersion(MusicName::Caminata);
    EXPECT_EQ(g.music->GetMusicString(MusicName::Caminata), "event:/Music/Piece_Loop");
    // The second call is made with the flag already set: the flag is a one-way switch, so a toggle
    // would fail here.
    g.music->SetUseLoopVersion(MusicName::Caminata);
    EXPECT_EQ(g.music->GetMusicString(MusicName::Caminata), "event:/Music/Piece_Loop")
        << "it never goes back";
    // The flag belongs to a row, so Remember keeps its regular path after Caminata has changed.
    EXPECT_EQ(g.music->GetMusicString(MusicName::Remember), "event:/Music/Other");
}

TEST(MusicTable, APieceWithoutARowGivesNoStringAndPlaysNothing) {
    GameAudioFixture g;
    // The count is taken after the fixture's own setup, so the last check sees only lines logged
    // by the calls below.
    const size_t lines = g.f->log().lines().size();
    EXPECT_FALSE(g.music->GetMusicString(MusicName::None).has_value());
    EXPECT_FALSE(g.music->GetMusicString(MusicName::Tormenta).has_value());
    // With no row there is no flag to set, and the call has to pass quietly. It comes before
    // PlayMusic so that the checks at the end cover both.
    g.music->SetUseLoopVersion(MusicName::Tormenta);
    g.music->PlayMusic(MusicName::Tormenta, nullptr, true);
    g.music->PlayMusic(MusicName::None, nullptr, true);
    EXPECT_TRUE(g.sound->eventDictionry.empty()) << "no entry under an empty path";
    EXPECT_EQ(g.audio().liveInstances(), 0);
    EXPECT_EQ(g.f->log().lines().size(), lines) << "not even the audio engine's empty-path line";
}

TEST(MusicTable, PlayMusicStartsTheCurrentVersionOnceUnderItsPath) {
    GameAudioFixture g;
    g.music->PlayMusic(MusicName::Caminata, &g.manager->transform(), true);
    // The handle is kept for the second PlayMusic: the same handle and a single live instance
    // together show that the running event was left alone.
    const engine::EventHandle h = g.sound->FindEvent("event:/Music/Piece");
    ASSERT_TRUE(g.audio().isValid(h));
    g.music->PlayMusic(MusicName::Caminata, &g.manager->transform(), true);
    EXPECT_EQ(g.sound->FindEvent("event:/Music/Piece"), h) << "not restarted";
    EXPECT_EQ(g.audio().liveInstances(), 1);
    // The dictionary is keyed by path, so after the switch the same piece gets a second entry. The
    // regular version is not stopped by this, which is why two instances are alive at the end.
    g.music->SetUseLoopVersion(MusicName::Caminata);
    g.music->PlayMusic(MusicName::Caminata, nullptr, false);
    EXPECT_TRUE(g.sound->FindEvent("event:/Music/Piece_Loop").valid())
        << "a different path is a different entry";
    EXPECT_EQ(g.audio().liveInstances(), 2);
}

TEST(MusicTable, ADuplicateTableStaysInPlaceButIsNeverAdopted) {
    GameAudioFixture g;
    // Created inactive so that the rows can be filled in before the component wakes. The Ref is
    // tested after the frame to show that the duplicate object was not destroyed.
    engine::SceneObject* copy = g.f->world().CreateObject("GameManager (2)", nullptr, false);
    engine::Ref<engine::SceneObject> copyRef(copy);
    auto* second = copy->AddComponent<MusicManager>();
    second->music = {{MusicName::Tormenta, "event:/Music/Other", "event:/Music/Other_Loop", false}};
    copy->SetActive(true);
    g.f.step();
    EXPECT_TRUE(copyRef);
    EXPECT_EQ(MusicManager::Instance.get(), g.music);
    EXPECT_TRUE(second->musicDicSearch.empty()) << "the newcomer does not even index its rows";
    // Tormenta has a row in the duplicate alone, so getting no string shows that the first table
    // still answers and took nothing over from the second.
    EXPECT_FALSE(MusicManager::Instance->GetMusicString(MusicName::Tormenta).has_value());
}

TEST(MusicTable, TheTableIndexesItsRowsByPiece) {
    GameAudioFixture g;
    ASSERT_EQ(g.music->musicDicSearch.size(), 2u);
    // The index holds positions in the music vector, not rows, so these values follow the order in
    // which the fixture lists its rows.
    EXPECT_EQ(g.music->musicDicSearch.at(MusicName::Caminata), 0);
    EXPECT_EQ(g.music->musicDicSearch.at(MusicName::Remember), 1);
}

namespace {

// A stage scene with a level manager, a main camera under the camera holder, and music settings that
// restore Caminata with one value and two ramps; Remember's row is not previous-level music.
struct StageWithMusicSettings {
    // With previousPlayed false the settings restore music, with true they leave everything alone.
    // The struct keeps raw pointers into g's world, so g has to outlive it.
    explicit StageWithMusicSettings(GameAudioFixture& g, bool previousPlayed) {
        auto* levelObj = g.f->world().CreateObject("Levels");
        level = levelObj->AddComponent<LevelManager>();
        level->previousLevelHasBeenPlayed = previousPlayed;
        camObj = g.f->world().CreateObject("Main Camera");
        camObj->setTag("MainCamera");
        camObj->transform().setPosition({3, 4, -10});
        camObj->AddComponent<engine::Camera>();
        g.f->world().CreateObject("Cameras")->AddComponent<CameraController>();

        // Activation sets off the restore, so the object has to stay inactive until its rows are
        // complete.
        settingsObj = g.f->world().CreateObject("Music", nullptr, false);
        settings = settingsObj->AddComponent<Music_Settings>();
        Music_Settings::Music_ParameterSetting caminata;
        caminata.musicName = MusicName::Caminata;
        caminata.isPreviousLevelMusic = true;
        caminata.parametersSettings = {{"Level", 60}, {"Anochecer", 30}};
        // The numbers are start, end, ramp time and delay. The first ramp goes from 100 to 0 in
        // one second without delay; the second waits half a second and then jumps to 20. "Level"
        // also has a fixed value of 60 above, so a test can tell the delay from the ramp.
        caminata.parameterLerps = {{"Transición 2", 100, 0, 1, 0, false, false},
                                   {"Level", 0, 20, 0, 0.5f, false, false}};
        Music_Settings::Music_ParameterSetting remember;
        remember.musicName = MusicName::Remember;
        remember.isPreviousLevelMusic = false;
        remember.parametersSettings = {{"Level", 10}};
        Music_Settings::Music_ParameterSetting missing;
        missing.musicName = MusicName::Tormenta; // no row in the table
        missing.isPreviousLevelMusic = true;
        missing.parametersSettings = {{"Level", 10}};
        settings->musicParameterSettings = {caminata, remember, missing};
    }
    // The restore happens inside this call: the test below finds the event and both ramps without
    // running a frame first.
    void load() { settingsObj->SetActive(true); }

    LevelManager* level = nullptr;
    engine::SceneObject* camObj = nullptr;
    engine::SceneObject* settingsObj = nullptr;
    Music_Settings* settings = nullptr;
};

} // namespace

TEST(MusicTable, MusicSettingsRestoreThePreviousPieceInAFreshRun) {
    GameAudioFixture g;
    StageWithMusicSettings stage(g, false);
    const size_t lines = g.f->log().lines().size();
    stage.load();

    const std::string loop = "event:/Music/Piece_Loop";
    EXPECT_EQ(g.music->GetMusicString(MusicName::Caminata), loop)
        << "the loop version is current from now on";
    const engine::EventHandle h = g.sound->FindEvent(loop);
    ASSERT_TRUE(g.audio().isValid(h));
    EXPECT_EQ(g.audio().state(h), engine::PlaybackState::Playing);
    EXPECT_EQ(g.sound->eventDictionry.size(), 1u) << "only rows marked as previous music, with a table row";
    EXPECT_EQ(g.audio().getParameter(h, "Level"), 60);
    EXPECT_EQ(g.audio().getParameter(h, "Anochecer"), 30);
    ASSERT_EQ(g.sound->lerpPool.size(), 2u);
    EXPECT_EQ(g.sound->lerpPool[0]->ParameterName(), "Transición 2");
    EXPECT_EQ(g.sound->lerpPool[1]->ParameterName(), "Level");
    EXPECT_EQ(g.f->log().lines().size(), lines)
        << "the piece without a row is skipped without an empty-path event";

    g.halfSecondFrame(); // both active
    g.halfSecondFrame(); // "Transición 2" halfway; "Level" still in its delay
    // Half of the one-second ramp has passed: 100 + (0 - 100) * 0.5 = 50. "Level" still has the
    // restored 60, because a ramp in its delay does not write its start value of 0.
    EXPECT_FLOAT_EQ(g.audio().getParameter(h, "Transición 2"), 50);
    EXPECT_FLOAT_EQ(g.audio().getParameter(h, "Level"), 60);
    g.halfSecondFrame();
    EXPECT_FLOAT_EQ(g.audio().getParameter(h, "Level"), 20) << "a zero-length ramp after its delay";
}

// The same rows with the flag turned round. Caminata's loop flag must stay off too, or the piece
// would later start in the wrong version.
TEST(MusicTable, MusicSettingsDoNothingWhenThePreviousStageWasPlayed) {
    GameAudioFixture g;
    StageWithMusicSettings stage(g, true);
    stage.load();
    EXPECT_TRUE(g.sound->eventDictionry.empty());
    EXPECT_TRUE(g.sound->lerpPool.empty());
    EXPECT_EQ(g.music->GetMusicString(MusicName::Caminata), "event:/Music/Piece");
}

// The shipped long-lived managers: every piece has a row whose two versions are events of the bank, and
// the enumeration's names are the ones scene data uses.
TEST(MusicTable, TheGameManagerTableCoversEveryPieceWithEventsOfTheBank) {
    velun::test::EngineFixture f(VELUN_DEFAULT_ASSETS);
    // The message looks for an empty log first, since back() on an empty container is undefined.
    ASSERT_NE(f->Instantiate("GameManager"), nullptr)
        << (f->log().lines().empty() ? "" : f->log().lines().back());
    ASSERT_TRUE(FMODSoundManager::Instance);
    MusicManager* table = MusicManager::Instance.get();
    ASSERT_NE(table, nullptr);
    const auto* names = f->registry().enumNames(typeid(MusicName));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->size(), 14u);
    // The loop walks the registered names instead of a list kept here, so a newly registered piece
    // fails until it has a row and both of its events. None is the one value allowed to have no
    // row.
    for (const auto& [text, value] : *names) {
        SCOPED_TRACE(text);
        const MusicName piece = static_cast<MusicName>(value);
        EXPECT_EQ(ToText(piece), text);
        if (piece == MusicName::None) {
            EXPECT_FALSE(table->GetMusicString(piece).has_value());
            continue;
        }
        const std::optional<std::string> regular = table->GetMusicString(piece);
        ASSERT_TRUE(regular.has_value());
        EXPECT_EQ(*regular, "event:/Music/" + text);
        EXPECT_TRUE(f->audio().hasEvent(*regular));
        // The loop path is read from the row itself. Asking GetMusicString for it would mean
        // setting the flag, which cannot be taken back.
        const auto& row = table->music[size_t(table->musicDicSearch.at(piece))];
        EXPECT_FALSE(row.useLoopVersion);
        EXPECT_EQ(row.musicNameLoop, "event:/Music/" + text + "_Loop");
        EXPECT_TRUE(f->audio().hasEvent(row.musicNameLoop));
    }
}

TEST(MusicTable, SceneDataNamesPiecesAndSettingsByTheirFieldNames) {
    velun::test::EngineFixture f(velun::test::gameAudioAssets());
    ASSERT_TRUE(f->scenes().LoadSceneNow("MusicSettings")) << f->log().lines().back();
    auto* settings = f->world().Find("Music")->GetComponent<Music_Settings>();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->musicParameterSettings.size(), 2u);
    const auto& row = settings->musicParameterSettings[0];
    EXPECT_EQ(row.musicName, MusicName::TransicionAMontaña);
    EXPECT_TRUE(row.isPreviousLevelMusic);
    ASSERT_EQ(row.parametersSettings.size(), 1u);
    EXPECT_EQ(row.parametersSettings[0].parameterName, "dist");
    EXPECT_EQ(row.parametersSettings[0].parameterValue, 40);
    ASSERT_EQ(row.parameterLerps.size(), 1u);
    const auto& lerp = row.parameterLerps[0];
    EXPECT_EQ(lerp.parameter, "bye");
    EXPECT_EQ(lerp.from, 100);
    EXPECT_EQ(lerp.to, 0);
    // Ramp time and delay have different values in the scene, so mixing up the two fields would
    // show.
    EXPECT_EQ(lerp.lerpTime, 3);
    EXPECT_EQ(lerp.waitTime, 1);
    EXPECT_TRUE(lerp.stopAtEnd);
    EXPECT_TRUE(lerp.deletePreviosParameter);
    EXPECT_EQ(settings->musicParameterSettings[1].musicName, MusicName::Chimes) << "numbers work too";
    EXPECT_FALSE(settings->musicParameterSettings[1].isPreviousLevelMusic);

    // The lookup covers inactive objects, so the check does not depend on the trigger being active
    // in the scene.
    auto* trigger = f->world().FindIncludingInactive("Trigger")->GetComponent<TriggerLerpParameter>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->musicName, MusicName::Caminata);
    EXPECT_EQ(trigger->parameter, "Fadeout");
    EXPECT_TRUE(trigger->isTriggerableOnBySpecificFunction);
    EXPECT_EQ(trigger->lerpTime, 2);
}
