/*
 * Checks the translation of single SDL events into engine input events, without opening a window.
 * Each test fills in an SDL_Event by hand, passes it to TranslateSdlEvent with fixed window sizes,
 * and reads the result; a false return means that the event is dropped.
 */
#include "engine/backend/sdl_gl/SdlInput.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using engine::sdl_gl::TranslateSdlEvent;
using engine::sdl_gl::WindowMetrics;

// A high-DPI window: 640 x 360 points drawn into 1280 x 720 pixels.
const WindowMetrics kMetrics{640, 360, 1280, 720};

TEST(SdlTranslateTest, MouseAndFingersBecomePixelsFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 60;
    InputEvent out;
    ASSERT_TRUE(TranslateSdlEvent(e, kMetrics, out));
    EXPECT_EQ(out.type, InputEvent::Type::MouseDown);
    // SDL numbers the right button 3, while the engine uses 1 for it.
    EXPECT_EQ(out.button, 1);
    // Points are doubled to pixels, (200, 120), and y is then counted from the bottom: 720 - 120 =
    // 600.
    EXPECT_TRUE(out.position == Vector2(200, 600));

    // SDL_Event is a union, so it is cleared to keep the button's fields from being read as finger
    // data.
    e = SDL_Event{};
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    ASSERT_TRUE(TranslateSdlEvent(e, kMetrics, out));
    EXPECT_EQ(out.type, InputEvent::Type::FingerMove);
    EXPECT_EQ(out.finger, 42);
    // Finger positions are fractions of the window: 0.25 * 1280 = 320 and (1 - 0.75) * 720 = 180.
    EXPECT_TRUE(out.position == Vector2(320, 180));
}

TEST(SdlTranslateTest, MouseEventsMadeUpFromTouchesAreDropped) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // SDL marks the mouse events it makes from touches with this id; letting them through would
    // report one finger twice.
    e.motion.which = SDL_TOUCH_MOUSEID;
    InputEvent out;
    EXPECT_FALSE(TranslateSdlEvent(e, kMetrics, out));
}

TEST(SdlTranslateTest, KeysWheelAndText) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    e.key.repeat = 1;
    InputEvent out;
    ASSERT_TRUE(TranslateSdlEvent(e, kMetrics, out));
    EXPECT_EQ(out.key, KeyCode::W);
    EXPECT_TRUE(out.repeat);
    EXPECT_EQ(sdl_gl::TranslateSdlKey(SDLK_F11), KeyCode::F11);
    EXPECT_EQ(sdl_gl::TranslateSdlKey(SDLK_3), KeyCode::Alpha3);
    EXPECT_EQ(sdl_gl::TranslateSdlKey(SDLK_LEFT), KeyCode::LeftArrow);
    EXPECT_EQ(sdl_gl::TranslateSdlKey(SDLK_KP_0), KeyCode::Keypad0);

    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 2.0f;
    // A flipped wheel reports its values with the opposite sign, so 2 has to come out as -2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_TRUE(TranslateSdlEvent(e, kMetrics, out));
    EXPECT_TRUE(out.wheel == Vector2(0, -2));

    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "ö");
    ASSERT_TRUE(TranslateSdlEvent(e, kMetrics, out));
    EXPECT_EQ(out.text, "ö");
}

}  // namespace
