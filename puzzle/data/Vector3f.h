#pragma once

namespace level {

// A 3-vector of floats as stored in level records (camera position, block vertices).
struct Vector3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vector3f&) const = default;
};

}  // namespace level
