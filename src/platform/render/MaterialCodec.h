#pragma once
// How a material field reads from scene data: an object of properties, e.g.
// { "shader": "Fade", "_FadeProgress": 0.5, "_Color": "#000000", "_CameraTextureToModify": "WhiteWorld" }.
// Numbers are floats, arrays and "#RRGGBB(AA)" strings colours, other strings texture names.
#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"

namespace engine {

void decodeMaterial(Material& m, const DataNode& n, DecodeContext& c);

template <> struct FieldCodec<Material> {
    static const char* name() { return "material"; }
    static void decode(Material& m, const DataNode& n, DecodeContext& c) { decodeMaterial(m, n, c); }
};

} // namespace engine
