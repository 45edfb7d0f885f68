#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small and stable for the touch's life: the lowest number no other current touch uses.
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame, in pixels.
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
};

// The frame's touches, pointer and keys, built once per frame from the events queued since the previous
// frame (never from a device's polled state). A press and its release queued in the same frame are spread
// over two frames, so a scripted tap shows Began, then Ended, and a scripted key press is down for a frame.
//
// On the desktop the left mouse button is one touch while no finger is down; the mouse wheel is a pinch of
// two touches (wheel up spreads them: zoom in) and a right-button drag is a pan of two touches moving
// together, so the two-finger camera gestures work with a mouse.
class Input {
public:
    static int touchCount();
    // Asserts that the index is below touchCount().
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The pointer: the mouse, or the first touch while fingers are down. z is 0.
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel notches turned this frame.
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    // Game-controller buttons, on any connected controller.
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    // Controllers plugged in now.
    static int padCount();
    // The kind of the controller last plugged in or pressed (Unknown when none).
    static PadKind padKind();
    // True when the player's last press came from a controller rather than the keyboard.
    static bool lastPressWasPad();

    // Queues an event for the next frame's state. Safe to call from anywhere on the main thread.
    static void QueueEvent(InputEvent event);
    // Builds this frame's state from the queue; once per frame, later calls in the same frame do nothing.
    // The first use under a runtime hooks it into that runtime's read-input point, so the state is built
    // every frame on every backend; events queued later in a frame count from the next one.
    static void Update();
    // Forgets every touch, key, button and queued event. Every runtime does this (and restores the default
    // pinch) when it starts and when it ends.
    static void Reset();

    // Pixels by which one wheel notch spreads or closes the simulated pinch (default 60).
    static void SetWheelPinchPixels(float pixels);
};

}  // namespace engine
