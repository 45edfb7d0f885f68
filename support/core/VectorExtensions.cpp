/*
 * Shifts a point along the axes of a transform; the single-axis versions build an offset and hand
 * it to AdjustRelative.
 */
#include "support/core/VectorExtensions.h"

#include "engine/core/Transform.h"

namespace support {

engine::Vector3 AdjustRelative(engine::Vector3 v, engine::Vector3 adjustBy,
                               const engine::Transform& relativeTo) {
    // Only the rotation is applied, not scale or position. With relativeTo turned 180 degrees
    // about y, an offset of (0, 0, 2) moves v by (0, 0, -2).
    return v + relativeTo.rotation() * adjustBy;
}

engine::Vector3 AdjustXRelative(engine::Vector3 v, float by, const engine::Transform& relativeTo) {
    return AdjustRelative(v, {by, 0.0f, 0.0f}, relativeTo);
}

engine::Vector3 AdjustYRelative(engine::Vector3 v, float by, const engine::Transform& relativeTo) {
    return AdjustRelative(v, {0.0f, by, 0.0f}, relativeTo);
}

engine::Vector3 AdjustZRelative(engine::Vector3 v, float by, const engine::Transform& relativeTo) {
    return AdjustRelative(v, {0.0f, 0.0f, by}, relativeTo);
}

}  // namespace support
