// A controller plugged in, pressed and pulled out while the game runs, through SDL's own virtual
// controller: the same events a real one sends reach the engine's input as pad events.
#include "engine/backend/sdl_gl/SdlPads.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/input/Input.h"

namespace {

using namespace engine;

class SdlPadsTest : public engine::testing::HeadlessFixture {
protected:
    // SDL's events to the pads, then one frame of the engine.
    void Pump() {
        SDL_Event event;
        SDL_PumpEvents();
        while (SDL_PollEvent(&event) != 0) pads->OnSdlEvent(event);
        RunFrames(1);
    }

    std::unique_ptr<sdl_gl::SdlEventReader> pads = sdl_gl::MakePadReader();
};

TEST_F(SdlPadsTest, AControllerComesPressesTheStickIsTheDpadAndGoes) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "SDL's controller layer cannot start here";
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // An Xbox One controller's ids: SDL knows its kind from them.
    desc.vendor_id = 0x045e;
    desc.product_id = 0x02ea;
    desc.name = "Test Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) GTEST_SKIP() << "no virtual controllers here: " << SDL_GetError();
    Pump();
    ASSERT_EQ(Input::padCount(), 1);
    EXPECT_EQ(Input::padKind(), PadKind::Xbox);

    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Pump();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::DpadRight)) << "the stick pushed right";
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 12000);
    Pump();
    EXPECT_TRUE(Input::GetPadButton(PadButton::DpadRight)) << "easing off a little holds on";
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Pump();
    EXPECT_FALSE(Input::GetPadButton(PadButton::DpadRight));

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    Pump();
    EXPECT_TRUE(Input::GetPadButton(PadButton::DpadUp)) << "SDL's y grows downward";
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    Pump();
    EXPECT_EQ(Input::padCount(), 0);
    EXPECT_FALSE(Input::GetPadButton(PadButton::A)) << "pulling it out lets go of its buttons";
    EXPECT_FALSE(Input::GetPadButton(PadButton::DpadUp));
}

}  // namespace
