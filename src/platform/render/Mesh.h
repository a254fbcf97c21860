#pragma once
// Triangles ready for the renderer: screen-space vertices with colour and texture coordinates, and the
// indices that join them. Vertex is laid out like SDL_Vertex so a mesh is submitted without copying.
#include <cstdint>
#include <vector>

namespace engine {

struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    // Keeps the capacity, so a mesh reused every frame stops allocating once it has seen its largest shape.
    void clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

} // namespace engine
