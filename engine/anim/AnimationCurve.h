#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// One point of a curve. Tangents are slopes (value per unit of time); an infinite tangent on either
// side of a segment makes that segment a step that holds the left value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float inSlope, float outSlope)
        : time(t), value(v), inTangent(inSlope), outTangent(outSlope) {}

    bool operator==(const Keyframe&) const = default;
};

enum class WrapMode { Clamp, Loop, PingPong };

// A cubic Hermite curve through keyframes, kept sorted by time.
class AnimationCurve {
public:
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Keys (0, 0) and (1, 1) with slope 1: evaluates to its argument on [0, 1].
    static AnimationCurve Identity();
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: a smooth start and stop.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 with no keys; the key's value with one; otherwise interpolated, and outside the keys' range
    // wrapped by preWrapMode / postWrapMode.
    float Evaluate(float time) const;

    // Inserts in time order and returns the key's index; a key at an existing time replaces nothing
    // and returns -1.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    void MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }

    bool operator==(const AnimationCurve&) const = default;

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> keys_;
};

}  // namespace engine
