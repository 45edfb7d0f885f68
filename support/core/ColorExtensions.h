#pragma once

#include "engine/core/Math.h"

namespace support {

// With*: a copy with one channel replaced. Set*: the channel changed in place. Mult*: a copy with the
// channel (or channels) multiplied; MultRGB keeps alpha.

constexpr engine::Color WithR(engine::Color c, float r) {
    return {r, c.g, c.b, c.a};
}
constexpr engine::Color WithG(engine::Color c, float g) {
    return {c.r, g, c.b, c.a};
}
constexpr engine::Color WithB(engine::Color c, float b) {
    return {c.r, c.g, b, c.a};
}
constexpr engine::Color WithA(engine::Color c, float a) {
    return {c.r, c.g, c.b, a};
}

constexpr void SetR(engine::Color& c, float r) {
    c.r = r;
}
constexpr void SetG(engine::Color& c, float g) {
    c.g = g;
}
constexpr void SetB(engine::Color& c, float b) {
    c.b = b;
}
constexpr void SetA(engine::Color& c, float a) {
    c.a = a;
}

constexpr engine::Color MultR(engine::Color c, float k) {
    return {c.r * k, c.g, c.b, c.a};
}
constexpr engine::Color MultG(engine::Color c, float k) {
    return {c.r, c.g * k, c.b, c.a};
}
constexpr engine::Color MultB(engine::Color c, float k) {
    return {c.r, c.g, c.b * k, c.a};
}
constexpr engine::Color MultA(engine::Color c, float k) {
    return {c.r, c.g, c.b, c.a * k};
}
constexpr engine::Color MultRGB(engine::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
constexpr engine::Color MultRGBA(engine::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

}  // namespace support
