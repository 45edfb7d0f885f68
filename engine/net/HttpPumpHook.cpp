/*
 * Ties PumpAll to the runtime's read-input point for as long as the hook object lives.
 */
#include "engine/net/HttpPumpHook.h"

#include "engine/net/HttpRequest.h"

namespace engine::net {

HttpPumpHook::HttpPumpHook(Runtime& runtime)
    : runtime_(runtime), hook_(runtime.AddFrameHook(FrameHook::ReadInput, [] { PumpAll(); })) {}

HttpPumpHook::~HttpPumpHook() {
    runtime_.RemoveFrameHook(hook_);
}

}  // namespace engine::net
