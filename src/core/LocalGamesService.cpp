/*
 * Passes unlocks straight to the achievement store and builds the achievements panel from scratch
 * each time it is asked for, reading the store row by row. The two helpers at the top make the
 * panel's child objects and texts. panel_ is the one handle on the open panel: showing sets it,
 * and closing, by a tap or by a call, destroys the object and clears it.
 */
#include "core/LocalGamesService.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <chrono>

namespace {

// With equal anchors, size is the object's own size. With anchors {0, 0} and {1, 1} the object
// stretches with its parent and size is added to the parent's, so {0, 0} fills it exactly.
engine::SceneObject* uiChild(engine::World& world, const std::string& name, engine::Transform* parent,
                             engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 size,
                             engine::Vector2 position) {
    engine::SceneObject* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return o;
}

engine::ui::Text* label(engine::SceneObject* o, const std::string& text, int size, engine::Color color,
                        engine::ui::TextAnchor alignment) {
    auto* t = o->AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    // Texts let touches through, so a tap on a word still reaches the backdrop.
    t->raycastTarget = false;
    return t;
}

} // namespace

LocalGamesService::LocalGamesService(engine::Engine& engine, std::vector<std::string> achievements,
                                     Namer namer)
    : engine_(engine), achievements_(std::move(achievements)), namer_(std::move(namer)),
      store_(engine.log(), AchievementStore::besidePreferences(engine.prefs().path())) {}

void LocalGamesService::Authenticate(std::function<void(bool)> done) {
    // Set before the callback, which runs inside this call and may already ask IsAuthenticated().
    signedIn_ = true;
    if (done) done(true);
}

// Checks neither the sign-in nor the list: an id outside achievements_ can be stored, but it gets
// no row in the panel.
bool LocalGamesService::UnlockAchievement(const std::string& id) {
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // When the store does not add the id, the caller gets false and nothing is logged.
    if (!store_.Add(id, now)) return false;
    engine_.log().info("achievement unlocked: " + id);
    return true;
}

void LocalGamesService::ClosePanel() {
    if (engine::SceneObject* p = panel_.get()) engine_.world().Destroy(p);
    panel_ = nullptr;
}

void LocalGamesService::ShowAchievementsUI() {
    // A panel still open goes first, so a second call replaces it instead of stacking another on
    // top.
    ClosePanel();
    engine::World& world = engine_.world();
    engine::SceneObject* root = world.CreateObject("AchievementsPanel");
    root->AddComponent<engine::ui::Canvas>()->sortingOrder = 200;
    auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1;
    panel_ = root;

    // The backdrop takes the touches under the panel, and a tap anywhere closes it.
    engine::SceneObject* back =
        uiChild(world, "Backdrop", &root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back->AddComponent<engine::ui::Image>()->color = engine::Color(0, 0, 0, 0.8f);
    // The listener holds this, so the service has to outlive the panel.
    back->AddComponent<engine::ui::Button>()->onClick.AddListener([this] { ClosePanel(); });

    engine::SceneObject* title =
        uiChild(world, "Title", &root->transform(), {0.5f, 1}, {0.5f, 1}, {700, 60}, {0, -60});
    // Uses the fallback when there is no namer, when it returns nothing and when it returns an
    // empty text.
    auto shown = [this](const std::string& id, const std::string& fallback) {
        std::optional<std::string> text = namer_ ? namer_(id) : std::nullopt;
        return text && !text->empty() ? *text : fallback;
    };
    label(title, shown("menu_achievements", "Achievements"), 40, engine::Color(1, 0.93f, 0.7f, 1),
          engine::ui::TextAnchor::MiddleCenter);

    int unlocked = 0;
    for (size_t i = 0; i < achievements_.size(); ++i) {
        const std::string& id = achievements_[i];
        // Read once while building: an unlock that arrives with the panel open shows only when the
        // panel is built again.
        const bool on = store_.Has(id);
        unlocked += on ? 1 : 0;
        // Rows hang from the middle of the top edge, 44 apart and 40 high, which leaves a gap of
        // 4: row 0 is at y = -130, row 1 at -174, row 2 at -218.
        engine::SceneObject* row = uiChild(world, "Row_" + id, &root->transform(), {0.5f, 1}, {0.5f, 1},
                                           {640, 40}, {0, -130 - 44.0f * static_cast<float>(i)});
        auto* bar = row->AddComponent<engine::ui::Image>();
        bar->shape = engine::ui::ImageShape::RoundedRectangle;
        bar->cornerRadius = 8;
        bar->color = on ? engine::Color(0.25f, 0.35f, 0.55f, 0.9f) : engine::Color(0.2f, 0.2f, 0.22f, 0.9f);
        bar->raycastTarget = false;
        // Name and State both cover the row less 40 in width, 600 of 640, and share that space;
        // left and right alignment keep their texts apart.
        engine::SceneObject* name =
            uiChild(world, "Name", &row->transform(), {0, 0}, {1, 1}, {-40, 0}, {0, 0});
        label(name, shown(id, id), 22, on ? engine::Color(1, 1, 1, 1) : engine::Color(0.55f, 0.55f, 0.58f, 1),
              engine::ui::TextAnchor::MiddleLeft);
        engine::SceneObject* state =
            uiChild(world, "State", &row->transform(), {0, 0}, {1, 1}, {-40, 0}, {0, 0});
        label(state, on ? "unlocked" : "locked", 18,
              on ? engine::Color(1, 0.85f, 0.4f, 1) : engine::Color(0.5f, 0.5f, 0.5f, 1),
              engine::ui::TextAnchor::MiddleRight);
    }
    engine_.log().info("achievements panel: " + std::to_string(unlocked) + " / " +
                       std::to_string(achievements_.size()) + " unlocked");
    engine::SceneObject* count =
        uiChild(world, "Count", &root->transform(), {0.5f, 0}, {0.5f, 0}, {640, 40}, {0, 40});
    label(count, std::to_string(unlocked) + " / " + std::to_string(achievements_.size()), 22,
          engine::Color(0.8f, 0.8f, 0.8f, 1), engine::ui::TextAnchor::MiddleCenter);
}
