#pragma once

#include "engine/core/Runtime.h"

namespace engine::net {

// Pumps every HTTP transfer once per frame at the runtime's read-input point, so Update code and routines
// see finished requests in the frame they finished. Every host made by MakeHost has one among its services
// (so the game and the headless test fixture pump); the runtime must outlive it.
class HttpPumpHook {
public:
    explicit HttpPumpHook(Runtime& runtime);
    ~HttpPumpHook();
    HttpPumpHook(const HttpPumpHook&) = delete;
    HttpPumpHook& operator=(const HttpPumpHook&) = delete;

private:
    Runtime& runtime_;
    Runtime::HookId hook_;
};

}  // namespace engine::net
