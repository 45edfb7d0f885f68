/*
 * Forwards quit requests to the current Runtime; with no runtime, asking does nothing and the
 * query answers false.
 */
#include "engine/core/Application.h"

#include "engine/core/Runtime.h"

namespace engine {

void Application::Quit() {
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->RequestQuit();
}

bool Application::isQuitRequested() {
    const Runtime* runtime = Runtime::TryCurrent();
    return runtime != nullptr && runtime->quitRequested();
}

}  // namespace engine
