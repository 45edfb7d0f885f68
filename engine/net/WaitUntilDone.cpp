/*
 * Checks the request once per frame and ends when it is done, or without waiting when it is null.
 */
#include "engine/net/WaitUntilDone.h"

namespace engine::net {

Routine WaitUntilDone(std::shared_ptr<const HttpRequest> request) {
    while (request != nullptr && !request->isDone()) co_await WaitNextFrame{};
}

}  // namespace engine::net
