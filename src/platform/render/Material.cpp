/*
 * Looks up material properties by name and fills a material from scene data. Floats, colours and
 * textures live in separate maps, so one name may exist in more than one of them, and a lookup
 * sees only its own kind. A property that is not set yields the caller's fallback, or an empty
 * string for textures.
 */
#include "platform/render/Material.h"

#include "platform/data/DataNode.h"
#include "platform/data/DecodeContext.h"
#include "platform/render/MaterialCodec.h"

#include <cmath>

namespace engine {

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

int Material::GetInt(std::string_view name, int fallback) const {
    auto it = floats_.find(name);
    // Integers are stored as floats, so they are rounded rather than cut: 2.6 reads as 3.
    return it == floats_.end() ? fallback : static_cast<int>(std::lround(it->second));
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

const std::string& Material::GetTexture(std::string_view name) const {
    // Static, because the method returns a reference that has to outlive the call.
    static const std::string kNone;
    auto it = textures_.find(name);
    return it == textures_.end() ? kNone : it->second;
}

void decodeMaterial(Material& m, const DataNode& n, DecodeContext& c) {
    if (!n.isObject()) {
        c.fail(n, std::string("expected a material object, found ") + n.kindName());
        return;
    }
    // Starts from an empty material so that no earlier property survives. Data that is not an
    // object has already returned and leaves the material untouched.
    m = Material();
    for (const std::string& key : n.keys()) {
        DataNode v = n.get(key);
        if (key == "shader") {
            if (v.isString())
                m.shader = v.asString();
            else
                c.fail(v, std::string("expected a shader name, found ") + v.kindName());
        } else if (v.isNumber()) {
            m.SetFloat(key, static_cast<float>(v.asDouble()));
        } else if (v.isArray() || (v.isString() && !v.asString().empty() && v.asString()[0] == '#')) {
            // Tested before plain strings, since "#FF0000" would otherwise be stored as a texture
            // name.
            Color col;
            FieldCodec<Color>::decode(col, v, c);
            m.SetColor(key, col);
        } else if (v.isString()) {
            m.SetTexture(key, v.asString());
        } else {
            c.fail(v, std::string("expected a number, a colour or a texture name, found ") + v.kindName());
        }
    }
}

} // namespace engine
