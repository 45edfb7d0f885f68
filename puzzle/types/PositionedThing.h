#pragma once

#include <cstdint>

namespace Assets::Scripts::WumpetCommon {

// Anything that stands on one cell of the grid. Inherited virtually, because a logical part
// is positioned both as a world thing and as a simulated part.
class IPositionedThing {
public:
    virtual ~IPositionedThing() = default;
    virtual int32_t X() const = 0;
    virtual int32_t Y() const = 0;
};

}  // namespace Assets::Scripts::WumpetCommon
