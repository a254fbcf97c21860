#pragma once
// The shared render texture that stage cameras draw a second world into (the black or white world that a
// screen fade mixes in): a quarter of the main camera's size. The last one created is the one in use.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

class ShaderTextureManager : public engine::Component {
public:
    static engine::Ref<ShaderTextureManager> Instance;

    // The render texture's name, as cameras' targetTexture and materials' textures take it.
    std::string tex;
    float downScaleFactor = 0.25f;

    void Awake() override;
    void OnDestroy() override;
};
