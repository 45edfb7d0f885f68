/*
 * Casts rays against a mesh's triangles in the mesh's own space. A cast first tests the ray
 * against a cached local box, then tries each triangle and keeps the nearest front-facing hit. The
 * box is rebuilt lazily, when the mesh or its revision has changed, and also feeds the world
 * bounds.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ShapeMath.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {
// Möller-Trumbore, front faces only: the front is where Cross(b - a, c - a) points.
bool HitTriangle(Vector3 origin, Vector3 direction, Vector3 a, Vector3 b, Vector3 c, float& t) {
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    // Solves origin + t * direction = a + u * e1 + v * e2. For a = (0, 0, 0), b = (1, 0, 0), c =
    // (0, 1, 0) and a ray from (0.25, 0.25, 2) along (0, 0, -1): p = (1, 0, 0), det = 1, u = 0.25,
    // v = 0.25, t = 2.
    const Vector3 p = Vector3::Cross(direction, e2);
    const float det = Vector3::Dot(e1, p);
    // Cross(e1, e2) · d = -det, so a front face seen by the ray has det > 0.
    if (det <= 1e-12f) return false;
    const float inv = 1.0f / det;
    const Vector3 s = origin - a;
    const float u = Vector3::Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const Vector3 q = Vector3::Cross(s, e1);
    const float v = Vector3::Dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = Vector3::Dot(e2, q) * inv;
    return t >= 0.0f;
}
}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Drops the cached box explicitly, since a new mesh could sit at the old one's address with
    // the same revision.
    boundsMesh_ = nullptr;
}

void MeshCollider::Awake() {
    // A mesh set before Awake wins over the filter's.
    if (mesh_) return;
    if (const MeshFilter* filter = GetComponent<MeshFilter>()) SetSharedMesh(filter->sharedMesh());
}

const Bounds& MeshCollider::LocalBounds() const {
    // Needs a mesh: both callers check mesh_ first. boundsMesh_ is only compared, never
    // dereferenced.
    if (boundsMesh_ != mesh_.get() || boundsRevision_ != mesh_->revision()) {
        const auto& vertices = mesh_->vertices();
        // Starts from a real vertex so that the origin is not drawn into the box of a mesh lying
        // away from it.
        Bounds b(vertices.empty() ? Vector3::zero : vertices.front(), Vector3::zero);
        for (const Vector3& v : vertices) b.Encapsulate(v);
        localBounds_ = b;
        boundsMesh_ = mesh_.get();
        boundsRevision_ = mesh_->revision();
    }
    return localBounds_;
}

Bounds MeshCollider::bounds() const {
    if (!mesh_) return Bounds(transform().position(), Vector3::zero);
    return physics_detail::TransformBounds(transform().localToWorldMatrix(), LocalBounds());
}

bool MeshCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!mesh_ || mesh_->triangles().empty()) return false;
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    const Matrix4x4 toLocal = toWorld.inverse();
    const Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 direction = toLocal.MultiplyVector(ray.direction);
    Bounds padded = LocalBounds();
    // A flat mesh has a box with no thickness, which rounding could make the ray miss; the padding
    // goes on a copy, not on the cache.
    padded.extents += Vector3(1e-4f, 1e-4f, 1e-4f);
    if (!physics_detail::RayTouchesBox(origin, direction, padded, maxDistance)) return false;

    const auto& vertices = mesh_->vertices();
    const auto& triangles = mesh_->triangles();
    float best = maxDistance;
    int bestTriangle = -1;
    // One or two leftover indices at the end are ignored: with 7 indices only the triangles at 0
    // and 3 are tried.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3& a = vertices[static_cast<std::size_t>(triangles[i])];
        const Vector3& b = vertices[static_cast<std::size_t>(triangles[i + 1])];
        const Vector3& c = vertices[static_cast<std::size_t>(triangles[i + 2])];
        float t = 0.0f;
        // In the mesh's own space the outside stays the outside, even under a mirroring transform.
        if (HitTriangle(origin, direction, a, b, c, t) && t <= best) {
            best = t;
            bestTriangle = static_cast<int>(i / 3);
        }
    }
    if (bestTriangle < 0) return false;
    const auto index = static_cast<std::size_t>(bestTriangle) * 3;
    const Vector3& a = vertices[static_cast<std::size_t>(triangles[index])];
    const Vector3& b = vertices[static_cast<std::size_t>(triangles[index + 1])];
    const Vector3& c = vertices[static_cast<std::size_t>(triangles[index + 2])];
    const Vector3 localNormal = Vector3::Cross(b - a, c - a);
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    // The inverse transpose keeps the normal perpendicular to the surface under uneven scale,
    // where toWorld itself would tilt it.
    hit.normal = toLocal.transpose().MultiplyVector(localNormal).normalized();
    hit.triangleIndex = bestTriangle;
    return true;
}

}  // namespace engine
