/*
 * Computes lengths and printable text for integer vectors.
 */
#include "support/core/IVectorExtensions.h"

#include <cmath>

namespace support {

float magnitude(IVector2 v) {
    // Squaring in double avoids the 32-bit overflow that starts above 46340: (50000, 0) has length
    // 50000.
    const double x = v.x, y = v.y;
    return static_cast<float>(std::sqrt(x * x + y * y));
}

std::string toString(IVector2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

float magnitude(IVector3 v) {
    const double x = v.x, y = v.y, z = v.z;
    return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

std::string toString(IVector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace support
