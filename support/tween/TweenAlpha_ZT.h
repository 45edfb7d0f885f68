#pragma once

#include "support/tween/UITweener_ZT.h"

namespace support {

// Tweens the alpha of its object: the canvas group's when there is one, else the colour alpha of the
// object's sprite renderer, image, text, raw image or renderer material (see value() and SetValue()).
class TweenAlpha_ZT : public UITweener_ZT {
public:
    float from = 1.0f;
    float to = 1.0f;

    // The canvas group's alpha; else the colour alpha of the first present of sprite renderer, image,
    // text, raw image, material; else 1.
    float value();
    // The canvas group's alpha; else the colour alpha (other channels kept) of the first present of
    // sprite renderer, material, image, raw image, text; else nothing.
    void SetValue(float alpha);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    // Begin<TweenAlpha_ZT>, from the present alpha to `alpha`; a duration of 0 or less jumps there and
    // disables the tweener.
    static TweenAlpha_ZT* Begin(engine::GameObject& go, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace support
