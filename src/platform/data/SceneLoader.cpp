/*
 * Builds world objects from strict JSON scene and template files and discards the whole build when
 * something in it is wrong. A load parses the file, counts its objects against a cap, then creates
 * objects, components and children recursively, while a BuildContext gathers errors, created
 * objects and references. References are resolved at the end, once their targets exist. The
 * world's lifecycle is suspended meanwhile and resumes with the new roots on success or with none
 * after a failure. Templates are cached and can nest, with an entry's own values laid over them.
 * Built objects remember their entry, which clone() builds again.
 */
#include "platform/data/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/JsonText.h"
#include "platform/data/Layers.h"
#include "platform/data/Registry.h"
#include "platform/data/StrictJson.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

namespace engine {

using json = nlohmann::json;

namespace {

// A parsed file. It is const once parse() has returned it, so pointers to nodes inside root stay
// valid as long as someone holds the Doc.
struct Doc {
    std::string file; // resource path, for messages
    json root;
};

// What an object was built from, kept on the object for cloning.
struct Source {
    // Keeps the JSON that node points into alive, even after clearCache().
    std::shared_ptr<const Doc> doc;
    const json* node;
    std::string path;
};

// A reference that was read but not yet looked up, since its target may be built later in the same
// load. It carries what resolveRefs() needs, because the context has moved on to other files and
// objects by then.
struct PendingRef {
    std::string where; // "file: /json/path"
    std::string path;
    std::function<Component*(SceneObject&, const std::string&)> pick;
    std::function<void(SceneObject*, Component*)> set;
    bool wantsComponent;
    SceneObject* scope; // template root, or null in a scene file
    SceneObject* self;
};

// The state of one load, shared by the build functions and the field decoders. file, scope and
// self describe the value being read now and must be set before it is decoded; refs and created
// grow until finish() resolves or discards them.
class BuildContext final : public DecodeContext {
public:
    BuildContext(const Registry& r, std::vector<std::string>& errors, const SceneLoader::NameCheck* check)
        : nameCheck(check), registry_(r), errors_(errors) {}
    const Registry& registry() const override { return registry_; }
    void fail(const DataNode& at, std::string reason) override { error(at.path(), reason); }
    void error(const std::string& jsonPath, const std::string& reason) {
        errors_.push_back(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason);
    }
    bool failed() const override { return !errors_.empty(); }
    void requestRef(const DataNode& at, std::string path,
                    std::function<Component*(SceneObject&, const std::string&)> pick,
                    std::function<void(SceneObject*, Component*)> set, bool wantsComponent) override {
        // file, scope and self are copied now, as they may have other values when the reference is
        // resolved.
        refs.push_back({file + ": " + at.path(), std::move(path), std::move(pick), std::move(set),
                        wantsComponent, scope, self});
    }
    void checkName(const DataNode& at, NameKind kind, const std::string& name) override {
        // The check is optional: the pointer may be null or the function empty. An empty reason
        // means that the name is accepted.
        if (!nameCheck || !*nameCheck) return;
        std::string reason = (*nameCheck)(kind, name);
        if (!reason.empty()) fail(at, std::move(reason));
    }

    std::string file;
    SceneObject* scope = nullptr;
    SceneObject* self = nullptr;
    std::vector<PendingRef> refs;
    // Templates being built, outermost first. A path that comes up again while it is listed here
    // is a loop.
    std::vector<std::string> templateStack;
    // What this build has made so far, parents before children; roomFor() counts it and discard()
    // destroys it.
    std::vector<SceneObject*> created;
    std::vector<SceneObject*>
        loadRoots; // absolute paths of a scene resolve among these (and persistent ones)
    // Set for a scene file: its plain objects get no scope, and absolute paths look at loadRoots
    // and persistent objects instead of the whole world.
    bool sceneScoped = false;
    // A template checked on its own: a path that leaves it may name an object of the scene that uses it,
    // so only the scene's own check can call it dangling.
    bool templateAlone = false;
    const SceneLoader::NameCheck* nameCheck = nullptr;
    // Levels of build() now open, counted across files.
    int depth = 0;
    // Set once the cap was reported, so that later entries fail without repeating the message.
    bool tooMany = false;

private:
    const Registry& registry_;
    std::vector<std::string>& errors_;
};

// Far above any real scene; what lies beyond is a mistake or hostile data.
constexpr size_t kMaxObjects = 20000;
// Also stops objectCount(), which recurses over the same entries before a build.
constexpr int kMaxObjectDepth = 256;

// The keys an object entry may have. A key that buildEntry() or applyProps() learns to read has to
// be added here too, or entries that use it are rejected.
const char* kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position",  "rotation",
                             "scale", "components", "children", "template", "persistent"};

bool isObjectKey(const std::string& k) {
    for (const char* key : kObjectKeys)
        if (k == key) return true;
    return false;
}

} // namespace

struct SceneLoader::Impl {
    Engine& engine;
    // Templates under the path they were asked for. Scenes don't get in here, since buildScene()
    // parses without the cache.
    std::unordered_map<std::string, std::shared_ptr<const Doc>> cache;
    NameCheck nameCheck;
    std::unordered_map<std::string, size_t> objectCounts; // per template, from the cached files

    explicit Impl(Engine& e) : engine(e) {}

    // Reads and parses one file. Null comes back after one message has gone into errors; a failure
    // is not cached, so the next call tries the file again.
    std::shared_ptr<const Doc> parse(const std::string& resourcePath, std::vector<std::string>& errors,
                                     bool useCache) {
        if (useCache) {
            auto it = cache.find(resourcePath);
            if (it != cache.end()) return it->second;
        }
        auto text = engine.resources().readText(resourcePath);
        if (!text) {
            errors.push_back(resourcePath + ": /: file not found");
            return nullptr;
        }
        auto doc = std::make_shared<Doc>();
        // Messages name the file as it is on disk.
        auto resolved = engine.resources().resolve(resourcePath);
        // A path "props/coin" that resolves to a .json file is reported as "props/coin.json". The
        // size test keeps size() - 5 from wrapping round on short paths.
        bool addedJson =
            resolved && resolved->extension() == ".json" &&
            (resourcePath.size() < 5 || resourcePath.compare(resourcePath.size() - 5, 5, ".json") != 0);
        doc->file = addedJson ? resourcePath + ".json" : resourcePath;
        std::string error;
        auto root = StrictJson::parse(*text, doc->file, error);
        if (!root) {
            errors.push_back(error);
            return nullptr;
        }
        doc->root = std::move(*root);
        if (useCache) cache[resourcePath] = doc;
        return doc;
    }

    // ---- building ------------------------------------------------------------------------------------

    SceneObject* build(const json& node, const std::shared_ptr<const Doc>& doc, const std::string& path,
                       Transform* parent, SceneObject* scope, BuildContext& ctx) {
        // A template built just before may have left its own file name here.
        ctx.file = doc->file;
        if (!node.is_object()) {
            ctx.error(path, "expected an object entry");
            return nullptr;
        }
        // Templates inside templates can nest deeper than any one file; the cap keeps the stack safe.
        if (ctx.depth >= kMaxObjectDepth) {
            ctx.error(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return nullptr;
        }
        // A template's root object passes through here as well, so a template instance takes two
        // levels: one for the entry and one for the template's object.
        ++ctx.depth;
        SceneObject* obj = buildEntry(node, doc, path, parent, scope, ctx);
        --ctx.depth;
        return obj;
    }

    // Makes the object for one entry, either from a template with the entry's values on top or
    // from scratch. Unknown keys and bad values are recorded and the work goes on, so that one
    // load can report several errors; finish() then throws the result away.
    SceneObject* buildEntry(const json& node, const std::shared_ptr<const Doc>& doc, const std::string& path,
                            Transform* parent, SceneObject* scope, BuildContext& ctx) {
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!isObjectKey(it.key()))
                ctx.error(path + "/" + JsonText::pointerToken(it.key()), "unknown key \"" + it.key() + "\"");

        SceneObject* obj = nullptr;
        if (node.contains("template")) {
            // operator[] on a const json needs the key to exist, hence the contains() tests before
            // it here and below.
            const json& t = node["template"];
            if (!t.is_string()) {
                ctx.error(path + "/template", "expected a template resource path");
                return nullptr;
            }
            std::string tpath = t.get<std::string>();
            // If A holds B and B holds A, the stack is A, B when A comes up again, and the build
            // stops here instead of recursing.
            if (std::find(ctx.templateStack.begin(), ctx.templateStack.end(), tpath) !=
                ctx.templateStack.end()) {
                ctx.error(path + "/template", "template \"" + tpath + "\" contains itself");
                return nullptr;
            }
            // Collected apart, so that the messages can be reported at the entry that asked for
            // the template.
            std::vector<std::string> errs;
            auto tdoc = loadTemplate(tpath, errs);
            if (!tdoc) {
                for (auto& e : errs)
                    ctx.error(path + "/template", e);
                return nullptr;
            }
            // Counted before anything is built: a few small templates that nest each other can ask for
            // millions of objects.
            size_t need = templateObjectCount(tpath, *tdoc);
            if (!roomFor(need, path + "/template", ctx)) return nullptr;
            ctx.templateStack.push_back(tpath);
            // The null scope makes the template's root its own scope. The pop comes before the
            // null test, so that the stack is restored after a failure too.
            obj = build(tdoc->root["object"], tdoc, "/object", parent, nullptr, ctx);
            ctx.templateStack.pop_back();
            if (!obj) return nullptr;
            // The entry's own values go on top of the template's, read in the entry's file.
            ctx.file = doc->file;
            applyOverrides(node, doc, path, *obj, scope, ctx);
        } else {
            std::string name = "GameObject";
            if (node.contains("name")) {
                if (node["name"].is_string())
                    name = node["name"].get<std::string>();
                else
                    ctx.error(path + "/name", "expected a string");
            }
            if (!roomFor(1, path, ctx)) return nullptr;
            obj = engine.world().CreateObject(name, parent, true);
            // Recorded at once, so that discard() finds the object if a later step fails.
            ctx.created.push_back(obj);
            // Children pass on the scope they were given. Without one, a plain scene object has
            // none, while the root object of a template or of a cloned plain entry becomes the
            // scope for itself and what lies below it.
            SceneObject* myScope =
                scope ? scope : (ctx.sceneScoped && ctx.templateStack.empty() ? nullptr : obj);
            applyProps(node, path, *obj, ctx);
            applyComponents(node, doc, path, *obj, myScope, ctx, false);
            applyChildren(node, doc, path, *obj, myScope, ctx, false);
        }
        // For a template instance this replaces the source that was set while building the
        // template's root, so that a clone gets the entry's overrides as well.
        obj->setSource(std::make_shared<Source>(Source{doc, &node, path}));
        return obj;
    }

    // Lays an entry over an object that exists already: a template's root, or a child that
    // applyChildren() matched by name. Absent keys leave the object as it is. scope belongs to the
    // overriding entry, so its references are looked up from there and not from inside the
    // template it changes.
    void applyOverrides(const json& node, const std::shared_ptr<const Doc>& doc, const std::string& path,
                        SceneObject& obj, SceneObject* scope, BuildContext& ctx) {
        ctx.file = doc->file;
        if (node.contains("name")) {
            if (node["name"].is_string())
                obj.setName(node["name"].get<std::string>());
            else
                ctx.error(path + "/name", "expected a string");
        }
        applyProps(node, path, obj, ctx);
        applyComponents(node, doc, path, obj, scope, ctx, true);
        applyChildren(node, doc, path, obj, scope, ctx, true);
    }

    // Sets just the properties the entry has, which lets new objects and overrides share this
    // code.
    void applyProps(const json& node, const std::string& path, SceneObject& obj, BuildContext& ctx) {
        auto dn = [&](const char* key) { return DataNode(&node[key], path + "/" + key); };
        if (node.contains("tag")) {
            if (node["tag"].is_string())
                obj.setTag(node["tag"].get<std::string>());
            else
                ctx.error(path + "/tag", "expected a string");
        }
        if (node.contains("layer")) {
            const json& l = node["layer"];
            if (l.is_string()) {
                // find() doesn't log; the error goes to the load's own list, with its path.
                int i = engine.layers().find(l.get<std::string>());
                if (i < 0)
                    ctx.error(path + "/layer", "unknown layer \"" + l.get<std::string>() + "\"");
                else
                    obj.setLayer(i);
            } else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
                obj.setLayer(l.get<int>());
            } else {
                ctx.error(path + "/layer", "expected a layer name or an index from 0 to 31");
            }
        }
        if (node.contains("active")) {
            if (node["active"].is_boolean())
                obj.SetActive(node["active"].get<bool>());
            else
                ctx.error(path + "/active", "expected a boolean");
        }
        if (node.contains("persistent")) {
            if (node["persistent"].is_boolean()) {
                if (node["persistent"].get<bool>()) engine.world().DontDestroyOnLoad(&obj);
            } else {
                ctx.error(path + "/persistent", "expected a boolean");
            }
        }
        Transform& t = obj.transform();
        if (node.contains("position")) {
            Vector3 p;
            FieldCodec<Vector3>::decode(p, dn("position"), ctx);
            t.setLocalPosition(p);
        }
        if (node.contains("rotation")) {
            Quaternion q;
            FieldCodec<Quaternion>::decode(q, dn("rotation"), ctx);
            t.setLocalRotation(q);
        }
        if (node.contains("scale")) {
            if (node["scale"].is_number()) {
                // A single number does not pass through a FieldCodec, so its range is checked
                // here. A value of 0.5 gives (0.5, 0.5, 0.5).
                if (!checkFieldMagnitude(dn("scale"), ctx)) return;
                float s = node["scale"].get<float>();
                t.setLocalScale({s, s, s});
            } else {
                Vector3 s{1, 1, 1};
                // Starts as ones, so a component that readFloats() leaves alone keeps a scale of
                // 1.
                float f[3] = {1, 1, 1};
                if (detail::readFloats(dn("scale"), f, 2, 3, ctx)) s = {f[0], f[1], f[2]};
                t.setLocalScale(s);
            }
        }
    }

    // The array under `key`; null when absent, and after the message when it is not an array.
    static const json* listAt(const json& node, const char* key, const std::string& lpath,
                              const char* expected, BuildContext& ctx) {
        auto it = node.find(key);
        if (it == node.end()) return nullptr;
        if (it->is_array()) return &*it;
        ctx.error(lpath, expected);
        return nullptr;
    }

    // Adds the listed components and decodes their fields. With merge set, an entry first looks
    // for a component the object already has, so that it changes fields there instead of adding a
    // second one. An entry with a missing or unknown type is reported and skipped.
    void applyComponents(const json& node, const std::shared_ptr<const Doc>& doc, const std::string& path,
                         SceneObject& obj, SceneObject* scope, BuildContext& ctx, bool merge) {
        std::string lpath = path + "/components";
        const json* listed = listAt(node, "components", lpath, "expected an array of components", ctx);
        if (!listed) return;
        const json& list = *listed;
        // How many entries of a type this list has had so far.
        std::unordered_map<const TypeInfo*, int> matched;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            std::string cpath = lpath + "/" + std::to_string(i);
            ctx.file = doc->file;
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                ctx.error(cpath, "expected a component with a \"type\"");
                continue;
            }
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = engine.registry().find(typeName);
            if (!type) {
                ctx.error(cpath + "/type", "unknown type \"" + typeName + "\"");
                continue;
            }
            Component* comp = nullptr;
            if (merge) {
                // Entries pair up in order with existing components of exactly this type. With one
                // Spinner on the object and two listed, the first entry has want 0 and changes it;
                // the second has want 1, finds no match and adds a new one.
                int want = matched[type]++;
                int seen = 0;
                for (auto& existing : obj.components())
                    if (engine.registry().typeOf(*existing) == type && seen++ == want) {
                        comp = existing.get();
                        break;
                    }
            }
            if (!comp) {
                if (!type->create) {
                    ctx.error(cpath + "/type", "type \"" + typeName + "\" can't be created (abstract)");
                    continue;
                }
                comp = obj.attach(type->create());
            }
            // requestRef() copies both, so they have to be set before the first field is decoded.
            ctx.scope = scope;
            ctx.self = &obj;
            DataNode cn(&c, cpath);
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                DataNode fn = cn.get(key);
                // Handled ahead of the field lookup, so a registered field called "enabled" would
                // not be reached.
                if (key == "enabled") {
                    if (it->is_boolean())
                        comp->setEnabled(it->get<bool>());
                    else
                        ctx.fail(fn, "expected a boolean");
                    continue;
                }
                const FieldInfo* f = type->findField(key);
                if (!f) {
                    ctx.fail(fn, "unknown field \"" + key + "\" on " + typeName);
                    continue;
                }
                f->decode(*comp, fn, ctx);
            }
        }
    }

    // Builds the listed children. With merge set, an entry with a name and no template changes the
    // first unused child of that name; other entries become new children.
    void applyChildren(const json& node, const std::shared_ptr<const Doc>& doc, const std::string& path,
                       SceneObject& obj, SceneObject* scope, BuildContext& ctx, bool merge) {
        ctx.file = doc->file;
        std::string lpath = path + "/children";
        const json* listed = listAt(node, "children", lpath, "expected an array of objects", ctx);
        if (!listed) return;
        const json& list = *listed;
        // A copy taken before children are added, so that entries match those the object came with
        // and not ones built by this loop.
        std::vector<Transform*> original = obj.transform().children();
        // Marks children that were matched. With two children named "Gem", two entries of that
        // name change one each and a third builds a new object.
        std::vector<bool> used(original.size(), false);
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            std::string cpath = lpath + "/" + std::to_string(i);
            if (merge && c.is_object() && c.contains("name") && c["name"].is_string() &&
                !c.contains("template")) {
                std::string name = c["name"].get<std::string>();
                bool done = false;
                for (size_t k = 0; k < original.size(); ++k)
                    if (!used[k] && original[k]->gameObject().name() == name) {
                        used[k] = true;
                        applyOverrides(c, doc, cpath, original[k]->gameObject(), scope, ctx);
                        done = true;
                        break;
                    }
                if (done) continue;
            }
            // A null result needs no handling, since the error is already recorded and fails the
            // load in finish().
            build(c, doc, cpath, &obj.transform(), scope, ctx);
        }
    }

    // ---- caps ----------------------------------------------------------------------------------------

    bool roomFor(size_t count, const std::string& path, BuildContext& ctx) {
        // With 19990 objects made, a template of 20 would give 20010 and is refused before any of
        // it is built.
        if (ctx.created.size() + count <= kMaxObjects) return true;
        if (!ctx.tooMany) // one message, at the entry that went over
            ctx.error(path, "more than " + std::to_string(kMaxObjects) + " objects in one scene or instance");
        ctx.tooMany = true;
        return false;
    }

    // Counted before a build starts, so that a file asking for too many objects costs nothing: false (after
    // the message at `path`) when `node` would take the objects made so far past the cap.
    bool fitsBeforeBuilding(const json& node, const std::string& path, BuildContext& ctx, size_t& total) {
        // A copy that starts with the templates now open, so a template that holds itself is
        // noticed at the first level.
        std::vector<std::string> stack = ctx.templateStack;
        // total runs on across calls, which lets buildScene() test the sum of its root entries.
        total += objectCount(node, stack, 0);
        return total <= kMaxObjects || roomFor(total, path, ctx);
    }

    // The objects an entry makes, templates included, saturating above the cap; a template that contains
    // itself counts nothing here (building it reports the loop).
    size_t objectCount(const json& node, std::vector<std::string>& stack, int depth) {
        if (!node.is_object() || depth > kMaxObjectDepth) return 0; // too deep: building it reports that
        // The entry's own object. With a template, the template's count takes its place, since
        // that already includes the root.
        size_t n = 1;
        if (auto t = node.find("template"); t != node.end() && t->is_string()) {
            // These errors are dropped here; building the entry loads the template again and
            // reports them.
            std::vector<std::string> errs;
            std::string tpath = t->get<std::string>();
            auto tdoc = std::find(stack.begin(), stack.end(), tpath) == stack.end()
                            ? loadTemplate(tpath, errs)
                            : nullptr;
            n = tdoc ? templateObjectCount(tpath, *tdoc, stack, depth) : 0;
        }
        // Children listed on top of a template add to its count, whether they turn out to be new
        // objects or overrides.
        if (auto c = node.find("children"); c != node.end() && c->is_array())
            for (const json& child : *c) {
                n += objectCount(child, stack, depth + 1);
                if (n > kMaxObjects) break;
            }
        // At most 20001: enough to show that the cap is passed, and small enough to keep the
        // callers' sums from overflowing.
        return std::min(n, kMaxObjects + 1);
    }
    size_t templateObjectCount(const std::string& tpath, const Doc& tdoc, std::vector<std::string>& stack,
                               int depth) {
        // Counted once and then reused, so a template that is used many times is not walked again.
        if (auto it = objectCounts.find(tpath); it != objectCounts.end()) return it->second;
        stack.push_back(tpath);
        // loadTemplate() has made sure that "object" exists, which indexing a const json requires.
        size_t n = objectCount(tdoc.root["object"], stack, depth);
        stack.pop_back();
        // A count cut short by the depth may stay low: building such a template fails on its depth anyway.
        return objectCounts[tpath] = n;
    }
    size_t templateObjectCount(const std::string& tpath, const Doc& tdoc) {
        std::vector<std::string> stack;
        return templateObjectCount(tpath, tdoc, stack, 0);
    }

    // ---- templates and references -------------------------------------------------------------------

    std::shared_ptr<const Doc> loadTemplate(const std::string& resourcePath,
                                            std::vector<std::string>& errors) {
        // parse() has cached the document before its shape is checked here, hence the erase()
        // calls below: the next request reads the file again.
        auto doc = parse(resourcePath, errors, true);
        if (!doc) return nullptr;
        if (!doc->root.is_object() || !doc->root.contains("object")) {
            errors.push_back(resourcePath + ": /: a template file holds {\"object\": {...}}");
            cache.erase(resourcePath);
            return nullptr;
        }
        for (auto it = doc->root.begin(); it != doc->root.end(); ++it)
            if (it.key() != "object") {
                errors.push_back(resourcePath + ": /" + JsonText::pointerToken(it.key()) +
                                 ": unknown key \"" + it.key() + "\"");
                cache.erase(resourcePath);
                return nullptr;
            }
        return doc;
    }

    // Looks up a path from the top of a hierarchy; leading slashes make no difference. Outside a
    // scene load the whole world is searched. During one, the roots just built come first and
    // persistent roots second, while other roots in the world are passed over even if the name
    // fits.
    SceneObject* findAbsolute(std::string_view path, const BuildContext& ctx) {
        while (!path.empty() && path.front() == '/')
            path.remove_prefix(1);
        if (!ctx.sceneScoped) return engine.world().FindIncludingInactive(path);
        // "A/B/C" splits into first "A" and rest "B/C". Without a slash rest is empty and the root
        // itself is the target.
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        auto tryRoot = [&](SceneObject* r) -> SceneObject* {
            if (!r || r->destroyPending() || r->name() != first) return nullptr;
            if (rest.empty()) return r;
            Transform* t = r->transform().Find(rest);
            return t ? &t->gameObject() : nullptr;
        };
        for (SceneObject* r : ctx.loadRoots)
            if (SceneObject* o = tryRoot(r)) return o;
        for (SceneObject* r : engine.world().roots())
            if (r->persistent())
                if (SceneObject* o = tryRoot(r)) return o;
        return nullptr;
    }

    // The start of a path decides where the search begins: an empty path or "." is the object
    // holding the field, "^" the scope's root, "./" goes down from the object and "/" from the
    // top. Other paths are tried below the scope first and then from the top, so a name inside a
    // template wins over the same path outside.
    SceneObject* findRef(const PendingRef& r, const std::string& objPath, const BuildContext& ctx) {
        if (objPath.empty() || objPath == ".") return r.self;
        // Plain objects of a scene file have no scope, so "^" finds nothing there and is reported
        // as dangling.
        if (objPath == "^") return r.scope ? r.scope : nullptr;
        if (objPath.rfind("./", 0) == 0) {
            Transform* t = r.self->transform().Find(objPath.substr(2));
            return t ? &t->gameObject() : nullptr;
        }
        if (objPath.front() == '/') return findAbsolute(objPath, ctx);
        if (r.scope) {
            if (Transform* t = r.scope->transform().Find(objPath)) return &t->gameObject();
        }
        return findAbsolute(objPath, ctx);
    }

    // Runs after the last object is built, so a reference may name one that comes later in the
    // file. References are set in the order they were requested; an override is read after its
    // template, so its value is written last and stays.
    void resolveRefs(BuildContext& ctx, std::vector<std::string>& errors) {
        for (auto& r : ctx.refs) {
            std::string objPath = r.path, typeName;
            // The last '#' splits the path: "Boss/Arm#Spinner" gives the object "Boss/Arm" and the
            // type "Spinner". Without one, typeName stays empty.
            if (size_t hash = r.path.rfind('#'); hash != std::string::npos) {
                objPath = r.path.substr(0, hash);
                typeName = r.path.substr(hash + 1);
                if (!engine.registry().find(typeName)) {
                    errors.push_back(r.where + ": unknown component type \"" + typeName + "\" in \"" +
                                     r.path + "\"");
                    continue;
                }
            }
            SceneObject* target = findRef(r, objPath, ctx);
            // These forms start at the object or its scope and can't reach into a scene that uses
            // the template, so they must resolve even when a template is checked alone.
            const bool local =
                objPath.empty() || objPath == "." || objPath == "^" || objPath.rfind("./", 0) == 0;
            if (!target && ctx.templateAlone && !local) continue;
            if (!target) {
                errors.push_back(r.where + ": dangling reference \"" + r.path + "\" (no such object)");
                continue;
            }
            Component* comp = nullptr;
            // When no component is wanted, pick is not called and set gets a null component.
            if (r.wantsComponent) {
                comp = r.pick(*target, typeName);
                if (!comp) {
                    errors.push_back(
                        r.where + ": dangling reference \"" + r.path + "\" (object has no " +
                        (typeName.empty() ? std::string("component of the field's type") : typeName) + ")");
                    continue;
                }
            }
            r.set(target, comp);
        }
    }

    void discard(BuildContext& ctx) {
        // Everything the failed build made goes at once, top-most first; its creation steps never ran.
        std::vector<Handle> handles;
        // Handles rather than pointers, because destroying one object can take later ones in the
        // list with it; the lookup below then skips them.
        for (SceneObject* o : ctx.created)
            handles.push_back(o->handle());
        // Sorted for the binary search below. These pointers are compared but not followed, as
        // their objects may be gone by then.
        std::vector<SceneObject*> made(ctx.created.begin(), ctx.created.end());
        std::sort(made.begin(), made.end());
        for (Handle h : handles) {
            auto* o = static_cast<SceneObject*>(engine.handles().get(h));
            if (!o) continue;
            Transform* p = o->transform().parent();
            // An object whose parent came from the same build goes with that parent. One without a
            // parent, or placed under an object that existed before, is destroyed by itself.
            if (!p || !std::binary_search(made.begin(), made.end(), &p->gameObject()))
                engine.world().DestroyImmediate(o);
        }
        ctx.created.clear();
    }

    // The common end of a load; errors must be the list that ctx writes to. After a build error
    // the references are left alone, since missing objects would make them look dangling.
    // Resolving can add errors of its own, which is why the list is tested again afterwards.
    LoadResult finish(BuildContext& ctx, std::vector<std::string>& errors, std::vector<SceneObject*> roots) {
        if (errors.empty()) resolveRefs(ctx, errors);
        LoadResult r;
        if (!errors.empty()) {
            discard(ctx);
            r.errors = errors;
            return r;
        }
        r.ok = true;
        r.roots = std::move(roots);
        return r;
    }
};

SceneLoader::SceneLoader(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
SceneLoader::~SceneLoader() = default;

std::string SceneLoader::sceneResourcePath(const std::string& sceneName) {
    return "scenes/" + sceneName + ".json";
}

bool SceneLoader::sceneExists(const std::string& sceneName) const {
    // Names with a slash or backslash are refused, so a scene file has to lie directly in
    // "scenes".
    if (sceneName.empty() || sceneName.find('/') != std::string::npos ||
        sceneName.find('\\') != std::string::npos)
        return false;
    return impl_->engine.resources().exists(sceneResourcePath(sceneName));
}

// Builds a scene without starting it. On success the lifecycle stays suspended, and the caller has
// to go on with activate() or resume it as validateScene() does. On failure it is resumed here,
// after finish() has discarded the build.
LoadResult SceneLoader::buildScene(const std::string& sceneName) {
    std::vector<std::string> errors;
    std::string file = sceneResourcePath(sceneName);
    World& world = impl_->engine.world();
    world.suspendLifecycle();
    auto doc = impl_->parse(file, errors, false);
    // The context shares errors with parse(), so a file that could not be read makes finish() fail
    // as well.
    BuildContext ctx(impl_->engine.registry(), errors, &impl_->nameCheck);
    ctx.file = file;
    ctx.sceneScoped = true;
    std::vector<SceneObject*> roots;
    if (doc) {
        const json& root = doc->root;
        if (!root.is_object()) {
            ctx.error("", "a scene file holds {\"scene\": NAME, \"objects\": [...]}");
        } else {
            for (auto it = root.begin(); it != root.end(); ++it)
                if (it.key() != "scene" && it.key() != "objects")
                    ctx.error("/" + JsonText::pointerToken(it.key()), "unknown key \"" + it.key() + "\"");
            if (!root.contains("scene") || !root["scene"].is_string())
                ctx.error("/scene", "expected the scene's name");
            else if (root["scene"].get<std::string>() != sceneName)
                ctx.error("/scene", "names \"" + root["scene"].get<std::string>() +
                                        "\", but the file is for \"" + sceneName + "\"");
            if (!root.contains("objects") || !root["objects"].is_array()) {
                ctx.error("/objects", "expected an array of objects");
            } else {
                const json& objs = root["objects"];
                // The whole array is counted before the first object is made. When the sum passes
                // the cap, fits turns false and the second loop does not run.
                size_t total = 0;
                bool fits = true;
                for (size_t i = 0; fits && i < objs.size(); ++i)
                    fits = impl_->fitsBeforeBuilding(objs[i], "/objects/" + std::to_string(i), ctx, total);
                for (size_t i = 0; fits && i < objs.size(); ++i) {
                    SceneObject* o =
                        impl_->build(objs[i], doc, "/objects/" + std::to_string(i), nullptr, nullptr, ctx);
                    if (o) {
                        roots.push_back(o);
                        // findAbsolute() searches these when finish() resolves the references.
                        ctx.loadRoots.push_back(o);
                    }
                }
            }
        }
    }
    LoadResult r = impl_->finish(ctx, errors, roots);
    if (!r.ok) world.resumeLifecycle({});
    return r;
}

// The second half of a scene load. A failed result needs nothing here, as buildScene() has already
// resumed the lifecycle.
void SceneLoader::activate(const LoadResult& result) {
    if (result.ok) impl_->engine.world().resumeLifecycle(result.roots);
}

// Loads, builds and starts a template in one call; errors are logged and give null. sceneScoped
// stays false, so absolute paths search the whole world.
SceneObject* SceneLoader::instantiateTemplate(const std::string& resourcePath, Transform* parent) {
    std::vector<std::string> errors;
    World& world = impl_->engine.world();
    auto doc = impl_->loadTemplate(resourcePath, errors);
    SceneObject* obj = nullptr;
    BuildContext ctx(impl_->engine.registry(), errors, &impl_->nameCheck);
    ctx.file = resourcePath;
    world.suspendLifecycle();
    if (doc) {
        ctx.file = doc->file;
        // Put on the stack by hand, since build() starts at the template's object. Without this, a
        // nested entry naming the same template would go one more round before the loop is
        // noticed.
        ctx.templateStack.push_back(resourcePath);
        size_t total = 0;
        if (impl_->fitsBeforeBuilding(doc->root["object"], "/object", ctx, total))
            obj = impl_->build(doc->root["object"], doc, "/object", parent, nullptr, ctx);
    }
    LoadResult r =
        impl_->finish(ctx, errors, obj ? std::vector<SceneObject*>{obj} : std::vector<SceneObject*>{});
    if (!r.ok) {
        world.resumeLifecycle({});
        for (auto& e : r.errors)
            impl_->engine.log().error(e);
        impl_->engine.log().error("template not instantiated: " + resourcePath);
        return nullptr;
    }
    world.resumeLifecycle(r.roots);
    return obj;
}

// Builds a copy from the entry the original came from, then puts the original's current name, tag,
// layer, pose and active state on the root. Component fields and children come from the file, so
// changes made to them at run time are not copied.
SceneObject* SceneLoader::clone(const SceneObject& original, Transform* parent) {
    // The cast is unchecked: it relies on buildEntry() storing a Source, so an object's source
    // must not be set to another type.
    auto src = std::static_pointer_cast<const Source>(original.source());
    World& world = impl_->engine.world();
    std::vector<std::string> errors;
    BuildContext ctx(impl_->engine.registry(), errors, &impl_->nameCheck);
    world.suspendLifecycle();
    SceneObject* obj = nullptr;
    if (src) {
        ctx.file = src->doc->file;
        size_t total = 0;
        if (impl_->fitsBeforeBuilding(*src->node, src->path, ctx, total))
            obj = impl_->build(*src->node, src->doc, src->path, parent, nullptr, ctx);
    } else {
        // Built in code: the copy has the same name, pose and component types, with default fields.
        obj = world.CreateObject(original.name(), parent, original.activeSelf());
        ctx.created.push_back(obj);
        for (auto& c : original.components())
            if (const TypeInfo* t = impl_->engine.registry().typeOf(*c); t && t->create)
                obj->attach(t->create());
    }
    LoadResult r =
        impl_->finish(ctx, errors, obj ? std::vector<SceneObject*>{obj} : std::vector<SceneObject*>{});
    if (!r.ok) {
        world.resumeLifecycle({});
        for (auto& e : r.errors)
            impl_->engine.log().error(e);
        return nullptr;
    }
    // Set before the lifecycle resumes, so that the copy starts with these values.
    obj->setName(original.name() + "(Clone)");
    obj->setTag(original.tag());
    obj->setLayer(original.layer());
    obj->transform().setLocalPosition(original.transform().localPosition());
    obj->transform().setLocalRotation(original.transform().localRotation());
    obj->transform().setLocalScale(original.transform().localScale());
    obj->SetActive(original.activeSelf());
    world.resumeLifecycle(r.roots);
    return obj;
}

// Builds the scene as a real load does and then destroys it. On failure buildScene() has already
// discarded the objects and resumed the lifecycle, which leaves the errors to pass on.
bool SceneLoader::validateScene(const std::string& sceneName, std::vector<std::string>& errors) {
    LoadResult r = buildScene(sceneName);
    World& world = impl_->engine.world();
    if (r.ok) {
        world.resumeLifecycle({}); // never activated: destroyed without running a step
        for (SceneObject* o : r.roots)
            world.DestroyImmediate(o);
        return true;
    }
    errors.insert(errors.end(), r.errors.begin(), r.errors.end());
    return false;
}

// Checks a template by building it without a parent. With templateAlone set, paths that may name
// an object of the scene using it are let through, see resolveRefs().
bool SceneLoader::validateTemplate(const std::string& resourcePath, std::vector<std::string>& errors) {
    std::vector<std::string> errs;
    World& world = impl_->engine.world();
    auto doc = impl_->loadTemplate(resourcePath, errs);
    BuildContext ctx(impl_->engine.registry(), errs, &impl_->nameCheck);
    ctx.file = resourcePath;
    ctx.templateAlone = true;
    world.suspendLifecycle();
    SceneObject* obj = nullptr;
    if (doc) {
        ctx.file = doc->file;
        ctx.templateStack.push_back(resourcePath);
        size_t total = 0;
        if (impl_->fitsBeforeBuilding(doc->root["object"], "/object", ctx, total))
            obj = impl_->build(doc->root["object"], doc, "/object", nullptr, nullptr, ctx);
    }
    LoadResult r =
        impl_->finish(ctx, errs, obj ? std::vector<SceneObject*>{obj} : std::vector<SceneObject*>{});
    // Resumed without roots in both cases, so the object is destroyed without having been started.
    // After a failure r.roots is empty and the loop does nothing.
    world.resumeLifecycle({});
    for (SceneObject* o : r.roots)
        world.DestroyImmediate(o);
    errors.insert(errors.end(), errs.begin(), errs.end());
    return r.ok;
}

// An empty function turns the name checks off.
void SceneLoader::setNameCheck(NameCheck check) {
    impl_->nameCheck = std::move(check);
}

// Both go together, as the counts were taken from the cached files. Objects built earlier can
// still be cloned from their old entry, since their Source shares the Doc.
void SceneLoader::clearCache() {
    impl_->cache.clear();
    impl_->objectCounts.clear();
}

} // namespace engine
