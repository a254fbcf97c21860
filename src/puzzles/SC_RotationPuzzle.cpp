/*
 * Keeps a grid of turning pieces and colours each closed network of their connectors. Start
 * numbers the pieces row by row and loads their colours. A tap returns the neighbours to their
 * starting colours, dissolves the tapped piece's group, turns the piece and searches outward from
 * it; if no connector reached is left loose, the group takes its mixed colour and the board is
 * checked for the win. Win then runs a timed chain that breaks the board and ends the scene. The
 * searches share `children`, `save` and `visited`, so InitializeBFS has to come before each.
 */
#include "puzzles/SC_RotationPuzzle.h"

#include "audio/FMODSoundManager.h"
#include "audio/LightLampFMODSoundEmiter.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataNode.h"
#include "platform/data/Layers.h"
#include "platform/data/Registry.h"
#include "platform/data/StrictJson.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/services/Resources.h"
#include "stages/WindowPuzzlesController.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kLevelPath = "Levels/RotationPieces/level_";
// Connector points of touching pieces sit on the same spot; this catches them and nothing farther.
constexpr float kPointRadius = 0.1f;
// A level larger than this is a broken file, not a board.
constexpr int kMaxCells = 1024;

} // namespace

// Blends a neighbour's colour n into the running colour c. Numbers are added when the sum is 3 or
// 6 or when one of them is 0: 1 with 2 gives 3, 2 with 4 gives 6, 0 with 4 gives 4. A negative
// number on either side changes nothing, and once c is 3 or 6 it stays, so the order in which
// neighbours arrive can matter.
int SC_RotationPuzzle::MixColor(int c, int n) {
    if (c < 0 || n < 0) return c;
    if (n == c || n == 3 || n == 6 || c == 3 || c == 6) return c;
    if (c + n == 3 || c + n == 6 || n == 0 || c == 0) return c + n;
    return c;
}

void SC_RotationPuzzle::Start() {
    StageBaseController::Start();

    const int key = engine().layers().find("Key");
    if (key < 0) {
        // Without the layer no connector point can meet another: the board stays open, nothing breaks.
        engine().log().warn(
            "SC_RotationPuzzle: no layer \"Key\" in Settings/Layers; connector points meet nothing");
        pointLayer = 0;
    } else {
        // Physics queries take a mask with one bit per layer, not the layer's number: layer 5
        // becomes 32.
        pointLayer = 1 << (key & 31);
    }

    // A board authored as a template lists its pieces by being their parent: row-major, in child order.
    if (puzzle.empty() && board)
        for (engine::Transform* child : board->transform().children())
            if (OC_GroupElement* piece = child->gameObject().GetComponent<OC_GroupElement>())
                puzzle.emplace_back(piece);

    // The pieces have to be listed by now, because loading gives each its row and column by its
    // place in `puzzle`. The argument is ignored; `currentPuzzle` picks the level.
    LoadPuzzleColors(0);

    float delay = 0.5f;
    WindowPuzzlesController* record = WindowPuzzlesController::Instance.get();
    engine::CinematicDirector* star = director_starAppears.get();
    // The opening star plays once for as long as the record lives, and input then waits for its
    // whole length. A later visit, or a stage without star or record, waits half a second.
    if (star && record && !record->startAppearedOnce) {
        record->startAppearedOnce = true;
        star->Play();
        delay = static_cast<float>(star->duration());
    }
    Invoke("AllowIput", delay);

    if (LightLampFMODSoundEmiter* lamp = lightlampSoundManager.get()) {
        // The lamp may outlive a call in flight; the stage is reached through a weak reference.
        engine::Ref<SC_RotationPuzzle> self(this);
        lamp->lightAppearAnimReproduced = [self] {
            if (SC_RotationPuzzle* s = self.get()) s->OnLightLampAppear();
        };
        lamp->lightDissapearAnimReproduced = [self] {
            if (SC_RotationPuzzle* s = self.get()) s->OnLightLampDissapear();
        };
        lamp->dissapearCompleted = [self] {
            if (SC_RotationPuzzle* s = self.get()) s->OnLightLampDissapearCompleted();
        };
    }
}

void SC_RotationPuzzle::OnDestroy() {
    // The lamp's callbacks are taken back here so that none of them is left pointing at a stage
    // that is going away.
    if (LightLampFMODSoundEmiter* lamp = lightlampSoundManager.get()) {
        lamp->lightAppearAnimReproduced = nullptr;
        lamp->lightDissapearAnimReproduced = nullptr;
        lamp->dissapearCompleted = nullptr;
    }
    StageBaseController::OnDestroy();
}

// With height and width at 0, cellOf refuses every piece, so taps do nothing until a level has
// loaded.
void SC_RotationPuzzle::clearBoard() {
    height = 0;
    width = 0;
    origialColors.clear();
    currentColors.clear();
    visited.clear();
}

// Clears the board first and sets its size only after the file's outer form has passed, so a file
// refused as a whole leaves an empty board. From then on a fault costs only its own cell, which
// keeps the -1 it was given and its authored look.
void SC_RotationPuzzle::LoadPuzzleColors(int) {
    const std::string resource = kLevelPath + std::to_string(currentPuzzle);
    const std::string file = resource + ".json";
    engine::Log& log = engine().log();
    clearBoard();

    std::optional<std::string> text = engine().resources().readText(resource);
    if (!text) {
        log.warn("SC_RotationPuzzle: level file " + file + " is missing; the board keeps its authored look");
        return;
    }
    std::string error;
    auto doc = engine::StrictJson::parse(*text, file, error);
    if (!doc) {
        log.warn(error + "; the board keeps its authored look");
        return;
    }
    const engine::DataNode j(doc.get(), "");
    if (!j.isObject()) {
        log.warn(file + ": /: expected a JSON object; the board keeps its authored look");
        return;
    }
    auto size = [&](const char* key, int& out) {
        // The range is tested on the double, before the number is narrowed to int, so a huge value
        // cannot wrap round into a valid size.
        if (!j.has(key) || !j.get(key).isInteger() || j.get(key).asDouble() < 1 ||
            j.get(key).asDouble() > kMaxCells) {
            log.warn(file + ": /" + key + ": expected a whole number from 1 to " + std::to_string(kMaxCells) +
                     "; the board keeps its authored look");
            return false;
        }
        out = static_cast<int>(j.get(key).asInt());
        return true;
    };
    int h = 0, w = 0;
    if (!size("height", h) || !size("width", w)) return;
    // Each side is at most 1024 here, so the product is at most 1048576 and fits an int.
    if (h * w > kMaxCells) {
        log.warn(file + ": /: a board of " + std::to_string(h) + " x " + std::to_string(w) +
                 " is too large; the board keeps its authored look");
        return;
    }
    if (!j.has("pieces") || !j.get("pieces").isArray()) {
        log.warn(file + ": /pieces: expected an array; the board keeps its authored look");
        return;
    }
    const engine::DataNode pieces = j.get("pieces");

    height = h;
    width = w;
    const int cells = h * w;
    // -1 marks a cell without a colour: MixColor passes over it and paint leaves the piece as it
    // is.
    origialColors.assign(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), -1));
    currentColors = origialColors;
    visited.assign(static_cast<size_t>(h), std::vector<bool>(static_cast<size_t>(w), false));

    // Data that does not fit the board is reported once per fault and the cell keeps its authored look.
    if (static_cast<int>(pieces.size()) != cells)
        log.warn(file + ": /pieces: " + std::to_string(pieces.size()) + " entries for a board of " +
                 std::to_string(cells) + " cells");
    if (static_cast<int>(puzzle.size()) < cells)
        log.warn("SC_RotationPuzzle: the board of " + std::to_string(cells) + " cells has only " +
                 std::to_string(puzzle.size()) + " pieces");

    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // Row-major, as in the file: on a board 4 wide, row 2 and column 1 is entry 9.
            const int k = r * w + c;
            OC_GroupElement* piece =
                k < static_cast<int>(puzzle.size()) ? puzzle[static_cast<size_t>(k)].get() : nullptr;
            if (piece) {
                // The piece carries its own cell from here on, Y for the row and X for the column;
                // cellOf reads them back whenever a search meets the piece.
                piece->Y(r);
                piece->X(c);
                piece->elementID = k;
            } else if (k < static_cast<int>(puzzle.size())) {
                log.warn("SC_RotationPuzzle: piece " + std::to_string(k) + " of the board is missing");
            }
            if (k >= static_cast<int>(pieces.size())) continue;
            const engine::DataNode entry = pieces.at(static_cast<size_t>(k));
            const std::string at = file + ": " + entry.path();
            if (!entry.isArray() || entry.size() == 0 || !entry.at(0).isInteger()) {
                log.warn(at + ": expected an array whose first element is a colour number");
                continue;
            }
            const long long d = entry.at(0).asInt();
            // Only the upper end is refused. Negative numbers pass as cells without a colour.
            if (d >= static_cast<long long>(colors.size())) {
                log.warn(at + "/0: colour " + std::to_string(d) + " is not in the palette of " +
                         std::to_string(colors.size()) + " colours");
                continue;
            }
            // The palette test bounds the value from above; this bounds it from below, so a very
            // large negative number cannot turn into a palette index when narrowed.
            const int value = static_cast<int>(std::max<long long>(d, std::numeric_limits<int>::min()));
            origialColors[static_cast<size_t>(r)][static_cast<size_t>(c)] = value;
            currentColors[static_cast<size_t>(r)][static_cast<size_t>(c)] = value;
            // The level's colour as the palette holds it, alpha included; ChangeColor is only for later.
            if (piece && value >= 0) {
                const engine::Color color = colors[static_cast<size_t>(value)];
                if (engine::SpriteRenderer* own = piece->spriteRenderer()) own->color = color;
                // Child 0 is the piece's picture, and the connectors follow from child 1. The
                // searches count on this order.
                if (engine::Transform* child = piece->transform().GetChild(0))
                    if (auto* sprite = child->gameObject().GetComponent<engine::SpriteRenderer>())
                        sprite->color = color;
            }
        }
    }
}

// Gives the piece's cell and tells whether it lies on the loaded board. Row and column are written
// even when the answer is false, so they may serve as an index only after a true one.
bool SC_RotationPuzzle::cellOf(const OC_GroupElement* piece, int& row, int& column) const {
    if (!piece) return false;
    row = piece->Y();
    column = piece->X();
    return row >= 0 && row < height && column >= 0 && column < width;
}

void SC_RotationPuzzle::paint(OC_GroupElement& piece, int colorId) const {
    // Cells with -1 and numbers past the palette keep the look they have.
    if (colorId < 0 || colorId >= static_cast<int>(colors.size())) return;
    piece.ChangeColor(colors[static_cast<size_t>(colorId)]);
}

// Sets both the stored colour and the look back to the level's. The cell must be on the board,
// since the grids are indexed unchecked.
void SC_RotationPuzzle::resetToStartingColor(OC_GroupElement& piece, int row, int column) {
    const int start = origialColors[static_cast<size_t>(row)][static_cast<size_t>(column)];
    currentColors[static_cast<size_t>(row)][static_cast<size_t>(column)] = start;
    paint(piece, start);
}

// Finds the piece whose connector lies on the same spot as this one, or null for a loose
// connector, one without a collider, or a hit that belongs to no piece.
OC_GroupElement* SC_RotationPuzzle::NeighbourOf(engine::Transform& connector) const {
    engine::Collider2D* own = connector.gameObject().GetComponent<engine::Collider2D>();
    if (!own) return nullptr;
    const bool wasEnabled = own->enabled();
    // The connector would otherwise find itself at its own centre. Its former state is put back
    // right after the query, so one that was already off stays off.
    own->setEnabled(false);
    const engine::Vector3 p = connector.position();
    std::vector<engine::Collider2D*> hits =
        engine().physics().OverlapCircleAll({p.x, p.y}, kPointRadius, pointLayer);
    own->setEnabled(wasEnabled);
    if (hits.empty()) return nullptr;
    // The hit is a connector point; the piece it belongs to is found on the way up through its
    // parents.
    for (engine::Transform* t = &hits.front()->transform(); t; t = t->parent())
        if (auto* element = t->gameObject().GetComponent<OC_GroupElement>()) return element;
    return nullptr;
}

// Returns one entry for each connector that meets a piece of the board, so a piece met by two
// connectors is listed twice. The search for closed groups relies on this, since it compares the
// entries with the number of connectors.
std::vector<OC_GroupElement*> SC_RotationPuzzle::neighboursOf(OC_GroupElement& piece) const {
    std::vector<OC_GroupElement*> found;
    engine::Transform& t = piece.transform();
    for (int i = 1; i < t.childCount(); ++i) {
        OC_GroupElement* n = NeighbourOf(*t.GetChild(i));
        int r = 0, c = 0;
        // Something that is not a cell of this board (a stray element) is not a neighbour.
        if (n && cellOf(n, r, c)) found.push_back(n);
    }
    return found;
}

// The order matters: neighbours and group are found through the connectors as they touch now, so
// both are put back before the turn, and the new search runs after it, from the connectors' new
// places.
void SC_RotationPuzzle::Click_GroupElementAction(OC_GroupElement* tapped) {
    int row = 0, column = 0;
    // Without a loaded board there is nothing to turn towards or to search.
    if (!boardReady() || !cellOf(tapped, row, column)) return;
    oc_object = tapped;

    for (OC_GroupElement* n : neighboursOf(*tapped)) {
        int r = 0, c = 0;
        cellOf(n, r, c);
        // Cleared here, these neighbours no longer count as activated when the group is dissolved
        // below, which keeps the tapped piece from being marked as closed.
        n->activated = false;
        resetToStartingColor(*n, r, c);
    }

    // A nonzero groupID means the piece sits in a completed group. The count goes down once for
    // the whole group, and the search then clears the id of each piece it reaches.
    if (tapped->groupID != 0) {
        --completedGroups;
        resetToStartingColor(*tapped, row, column);
        InitializeBFS();
        BFS_DeleteGroup();
    }

    tapped->Turn(-90, colors.size() > 1 ? colors[1] : engine::Color::white());

    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(pieceTurnSound, engine::Vector3());

    UpdateChanges();
}

// Runs the dissolving search again from the last tapped piece, without turning anything or looking
// for a new group.
void SC_RotationPuzzle::CheckForChanges() {
    if (!boardReady() || !oc_object) return;
    InitializeBFS();
    BFS_DeleteGroup();
}

// Seeds a search with the last tapped piece. `children` is the queue still to be worked through
// and `save` the list of pieces reached. If the piece is not on the board both stay empty, and the
// search loops end at once.
void SC_RotationPuzzle::InitializeBFS() {
    children.clear();
    save.clear();
    visited.assign(static_cast<size_t>(height), std::vector<bool>(static_cast<size_t>(width), false));
    int r = 0, c = 0;
    if (!cellOf(oc_object.get(), r, c)) return;
    children.push_back(oc_object);
    save.push_back(oc_object);
    visited[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
}

// Spreads from the tapped piece over everything connected to it, puts activated pieces back to
// their starting colours and takes all reached pieces out of their group.
void SC_RotationPuzzle::BFS_DeleteGroup() {
    while (!children.empty()) {
        OC_GroupElement* p = children.front().get();
        children.pop_front();
        if (!p) continue;
        int count = 0;
        for (OC_GroupElement* n : neighboursOf(*p)) {
            int r = 0, c = 0;
            cellOf(n, r, c);
            if (visited[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
            children.push_back(n);
            // Marked when queued rather than when taken out, so a piece touching two others in the
            // queue is not added twice.
            visited[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
            if (n->activated) {
                resetToStartingColor(*n, r, c);
                ++count;
            }
        }
        p->groupID = 0;
        // `count` holds only neighbours met for the first time, so a piece entered from another
        // always lacks that one. With two connectors it has 3 children and a count of at most 1,
        // and 3 is not 2, so it ends deactivated.
        p->activated = p->transform().childCount() == count + 1;
    }
}

// Spreads over the connected pieces, mixing their colours and checking that each has all its
// connectors met. One loose piece spoils the group, but the search goes on so that every reached
// piece gets its `activated` flag renewed. UpdateChanges has to set `currentColor` and
// `groupCompleted` beforehand.
void SC_RotationPuzzle::BFS_LookForNewGroup() {
    while (!children.empty()) {
        OC_GroupElement* p = children.front().get();
        children.pop_front();
        if (!p) continue;
        int hits = 0;
        for (OC_GroupElement* n : neighboursOf(*p)) {
            // Counted before the visited test, because a connector back to a known piece is met
            // all the same. Colours are mixed after it, so each piece adds its colour once.
            ++hits;
            int r = 0, c = 0;
            cellOf(n, r, c);
            if (visited[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
            children.push_back(n);
            save.push_back(n);
            visited[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
            currentColor =
                MixColor(currentColor, currentColors[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
        // The extra one is the picture in child 0: a piece with three connectors has 4 children
        // and needs 3 hits.
        if (p->transform().childCount() == hits + 1) {
            p->activated = true;
        } else {
            p->activated = false;
            p->groupID = 0;
            int r = 0, c = 0;
            cellOf(p, r, c);
            const int start = origialColors[static_cast<size_t>(r)][static_cast<size_t>(c)];
            // Only the look goes back: the cell's present colour is kept for the rest of the search.
            if (start != currentColors[static_cast<size_t>(r)][static_cast<size_t>(c)]) paint(*p, start);
            groupCompleted = false;
        }
    }
}

// Looks for a closed group around the last tapped piece and, if there is one, colours it and
// checks the board.
void SC_RotationPuzzle::UpdateChanges() {
    int r = 0, c = 0;
    if (!cellOf(oc_object.get(), r, c)) return;
    InitializeBFS();
    // The search can only lower this flag, so it starts out raised, and the mix starts from the
    // tapped piece's own colour.
    groupCompleted = true;
    currentColor = currentColors[static_cast<size_t>(r)][static_cast<size_t>(c)];
    BFS_LookForNewGroup();
    // A piece that reached nobody is not a group, even if it has no connector that could be loose.
    if (save.size() == 1) {
        groupCompleted = false;
        return;
    }
    if (groupCompleted) {
        // Raised before ChangeColor stamps it on the pieces as their groupID: the first group gets
        // 1, as 0 means no group.
        ++completedGroups;
        ChangeColor();
        CheckPuzzleState();
    }
}

void SC_RotationPuzzle::ChangeColor() {
    for (const auto& ref : save) {
        OC_GroupElement* piece = ref.get();
        int r = 0, c = 0;
        if (!cellOf(piece, r, c)) continue;
        paint(*piece, currentColor);
        piece->groupID = completedGroups;
        // The mix becomes the cell's colour as well as its look, since CheckPuzzleState and later
        // searches read the grid and not the sprites.
        currentColors[static_cast<size_t>(r)][static_cast<size_t>(c)] = currentColor;
    }
}

// Decides the win in one of two ways. Without winning conditions it is enough that every piece
// present is activated, whatever its colour; with them the colours count too.
void SC_RotationPuzzle::CheckPuzzleState() {
    if (!boardReady()) return;
    const int cells = height * width;
    if (!considerWinningConditions) {
        // A cell without a piece was reported at load and does not hold the board back.
        for (int k = 0; k < cells && k < static_cast<int>(puzzle.size()); ++k)
            if (OC_GroupElement* piece = puzzle[static_cast<size_t>(k)].get(); piece && !piece->activated)
                return;
        Win();
        return;
    }
    const int wanted = static_cast<int>(winingColor);
    int count = 0;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const int k = r * width + c;
            const int v = currentColors[static_cast<size_t>(r)][static_cast<size_t>(c)];
            OC_GroupElement* piece =
                k < static_cast<int>(puzzle.size()) ? puzzle[static_cast<size_t>(k)].get() : nullptr;
            // Cells numbered 0 or -1 have no colour to get wrong and count like the wanted one,
            // but their pieces still have to be there and activated.
            if ((v == wanted || v == 0 || v == -1) && piece && piece->activated) ++count;
        }
    // One cell may fall short: a board of 4 by 4 is won with 15.
    if (count >= cells - 1) Win();
}

// Blocks input, plays the pieces' closing animation and moves the record on. The ending then runs
// by timers: the break after 2 seconds, the closing cinematic 1 second later, and the end of the
// scene half a second after that cinematic.
void SC_RotationPuzzle::Win() {
    win = true;
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    for (const auto& ref : puzzle) {
        OC_GroupElement* piece = ref.get();
        InteractableController* ic = piece ? piece->ic() : nullptr;
        if (engine::Animator* anim = ic ? ic->Anim() : nullptr) anim->Play("Finished");
    }
    if (WindowPuzzlesController* record = WindowPuzzlesController::Instance.get()) {
        // The record carries the level from scene to scene. A win at level 3 raises it to 4, which
        // ends the series and replaces the next scene.
        ++record->currentDificultyLevel;
        if (record->currentDificultyLevel > 3) {
            // The last window is done: the lighthouse gives way to the breaking stage.
            world().Destroy(&record->gameObject());
            nextScene = "8_LighthouseBreaking";
        }
    }
    Invoke("BreakPuzzlesConstellation", 2.0f);
}

void SC_RotationPuzzle::BreakPuzzlesConstellation() {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(sfx_pieceBreak, engine::Vector3());
    for (const auto& anim : anim_puzzlesToBreak)
        if (anim) anim->Play("BrokenAction");
    Invoke("PlayWinEnd", 1.0f);
}

// The music change and the end of the scene both take their time from the cinematic. Without one
// the duration stays 0, and the scene ends after the half second alone.
void SC_RotationPuzzle::PlayWinEnd() {
    float duration = 0;
    if (engine::CinematicDirector* director = director_winlevelEnds.get()) {
        director->Play();
        duration = static_cast<float>(director->duration());
    } else {
        engine().log().warn("SC_RotationPuzzle: no closing cinematic; the scene ends at once");
    }
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->LerpParameter(stageMusic, "Entras a las tuberías", 0, 100, duration, 0, false, true);
    EndScene(duration + 0.5f);
}

void SC_RotationPuzzle::AllowIput() {
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(false);
}

void SC_RotationPuzzle::OnLightLampAppear() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    // Stays null when there is no camera; the sound is started all the same.
    const engine::Transform* source = nullptr;
    if (CameraController* holder = CameraController::Instance.get())
        if (engine::Camera* cam = holder->mainCamera.get()) source = &cam->transform();
    sound->PlayEvent(blackLightAppearSFX, source, true);
}

void SC_RotationPuzzle::OnLightLampDissapear() {
    // The lamp also goes out without a win, and then this sound is left out.
    if (!win) return;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(blackLightDissapearWin, engine::Vector3());
}

void SC_RotationPuzzle::OnLightLampDissapearCompleted() {
    // Fades the sound that OnLightLampAppear started, from 100 down to 0.
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->LerpParameter(blackLightAppearSFX, "Vuelves al faro infinito", 100, 0,
                             lightlampDissapearFadeOutTime, 0, true, true);
}

[[maybe_unused]] static const bool velunRegisteredColorID = engine::Registry::addStatic([](engine::Registry&
                                                                                               r) {
    // These are the numbers the level files and MixColor work with, and CheckPuzzleState compares
    // `winingColor` with the grid as a plain int. They cannot be renumbered freely: Blue 1 and Red
    // 2 have to add up to Purple 3, and Red 2 and Yellow 4 to Orange 6.
    r.enumeration<SC_RotationPuzzle::ColorID>(
        "ColorID",
        {{"None", 0}, {"Blue", 1}, {"Red", 2}, {"Purple", 3}, {"Yellow", 4}, {"Green", 5}, {"Orange", 6}});
});

// The delayed steps are passed to Invoke as strings, such as "PlayWinEnd", so the names given here
// and those strings have to be changed together.
VELUN_REGISTER_TYPE(SC_RotationPuzzle, StageBaseController) {
    type.field("director_starAppears", &SC_RotationPuzzle::director_starAppears)
        .field("director_winlevelEnds", &SC_RotationPuzzle::director_winlevelEnds)
        .field("currentPuzzle", &SC_RotationPuzzle::currentPuzzle)
        .field("puzzle", &SC_RotationPuzzle::puzzle)
        .field("board", &SC_RotationPuzzle::board)
        .field("colors", &SC_RotationPuzzle::colors)
        .field("anim_puzzlesToBreak", &SC_RotationPuzzle::anim_puzzlesToBreak)
        .field("considerWinningConditions", &SC_RotationPuzzle::considerWinningConditions)
        .field("winingColor", &SC_RotationPuzzle::winingColor)
        .field("pointLayer", &SC_RotationPuzzle::pointLayer)
        .field("height", &SC_RotationPuzzle::height)
        .field("width", &SC_RotationPuzzle::width)
        .field("completedGroups", &SC_RotationPuzzle::completedGroups)
        .field("groupCompleted", &SC_RotationPuzzle::groupCompleted)
        .field("currentColor", &SC_RotationPuzzle::currentColor)
        .field("pieceTurnSound", &SC_RotationPuzzle::pieceTurnSound)
        .field("blackLightAppearSFX", &SC_RotationPuzzle::blackLightAppearSFX)
        .field("blackLightDissapearWin", &SC_RotationPuzzle::blackLightDissapearWin)
        .field("sfx_pieceBreak", &SC_RotationPuzzle::sfx_pieceBreak)
        .field("lightlampDissapearFadeOutTime", &SC_RotationPuzzle::lightlampDissapearFadeOutTime)
        .field("lightlampSoundManager", &SC_RotationPuzzle::lightlampSoundManager)
        .op("LoadPuzzleColors", &SC_RotationPuzzle::LoadPuzzleColors)
        .op("InitializeBFS", &SC_RotationPuzzle::InitializeBFS)
        .op("BFS_DeleteGroup", &SC_RotationPuzzle::BFS_DeleteGroup)
        .op("BFS_LookForNewGroup", &SC_RotationPuzzle::BFS_LookForNewGroup)
        .op("UpdateChanges", &SC_RotationPuzzle::UpdateChanges)
        .op("ChangeColor", &SC_RotationPuzzle::ChangeColor)
        .op("CheckPuzzleState", &SC_RotationPuzzle::CheckPuzzleState)
        .op("CheckForChanges", &SC_RotationPuzzle::CheckForChanges)
        .op("Win", &SC_RotationPuzzle::Win)
        .op("BreakPuzzlesConstellation", &SC_RotationPuzzle::BreakPuzzlesConstellation)
        .op("PlayWinEnd", &SC_RotationPuzzle::PlayWinEnd)
        .op("AllowIput", &SC_RotationPuzzle::AllowIput)
        .op("OnLightLampAppear", &SC_RotationPuzzle::OnLightLampAppear)
        .op("OnLightLampDissapear", &SC_RotationPuzzle::OnLightLampDissapear)
        .op("OnLightLampDissapearCompleted", &SC_RotationPuzzle::OnLightLampDissapearCompleted);
}
