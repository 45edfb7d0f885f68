#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace level {

// Scrolls the main texture of the object's material: flowing water and similar surfaces.
class UVScroll : public engine::Component {
public:
    // Texture widths per second of game time.
    float scrollSpeed = 0.5f;
    bool horizontal = false;
    bool vertical = false;
    float scrollHorizontal = 0.0f;
    float scrollVertical = 0.0f;

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> _material;
};

// Stands the object on the ground block under `ground` when it starts.
class SetHeight : public engine::Component {
public:
    engine::Ref<engine::Transform> ground;

    void Start() override;
};

// Holds the object's renderer at one sorting order.
class SetSortOrder : public engine::Component {
public:
    int32_t sortOrder = 0;

    void Start() override;
    void Update() override;

private:
    void Apply();
};

// Shears the object's mesh in proportion to each vertex's height, from its starting shape.
class Skew : public engine::Component {
public:
    engine::Vector3 skewDirection;
    engine::Vector3 skewPosition;  // not read
    bool doSkew = false;

    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<engine::Mesh> _mesh;
    std::vector<engine::Vector3> _startVerts;
};

// Authoring probe of a mesh's texture coordinates.
class UVFinder : public engine::Component {
public:
    std::vector<engine::Vector2> originalUVs;
    std::vector<engine::Vector2> foundUVs;

    // Reads the coordinates, logging each.
    void findUVS();
    // Writes foundUVs back to the mesh (when not empty).
    void TestUpdatedUVs();
};

}  // namespace level
