#pragma once
// What field decoders need from the loader: error reporting with the JSON path, deferred resolution of
// references (targets may appear later in the file), and the registry.
#include "platform/data/DataNode.h"

#include <functional>
#include <string>
#include <typeindex>

namespace engine {

class Registry;
class SceneObject;
class Component;

// Names that data gives for things the loader does not hold itself: it hands them to whoever checks them
// (`velun --validate`), with the place they were found.
enum class NameKind { AudioEvent, AnimatorController, Timeline, Template };

class DecodeContext {
public:
    virtual ~DecodeContext() = default;
    virtual const Registry& registry() const = 0;
    // Records an error at a node; decoding goes on so that every error of a file is found.
    virtual void fail(const DataNode& at, std::string reason) = 0;
    virtual bool failed() const = 0;
    // Resolves `path` ("Board/Piece_0" or "Board/Piece_0#OC_GroupElement") once every object exists.
    // `pick` chooses the component on the object when the reference is to a component (null result = error).
    virtual void requestRef(const DataNode& at, std::string path,
                            std::function<Component*(SceneObject&, const std::string& typeName)> pick,
                            std::function<void(SceneObject*, Component*)> set, bool wantsComponent) = 0;
    // A name of one of the kinds above, read at `at`; an unknown one is an error when a checker is set.
    virtual void checkName(const DataNode& at, NameKind kind, const std::string& name) {
        (void)at, (void)kind, (void)name;
    }
};

} // namespace engine
