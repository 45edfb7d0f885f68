#pragma once

#include "support/tween/UITweener_ZT.h"

namespace support {

// Restarting and pausing a tweener from its beginning. Each does nothing for a null tweener.
struct TweenExtensions {
    // Disables the tweener where it stands.
    static void Pause(UITweener_ZT* t);
    // From the start value, forward.
    static void PlayForward_FromBeginning(UITweener_ZT* t);
    // From the end value (factor 1), in reverse.
    static void PlayReverse_FromBeginning(UITweener_ZT* t);
    // As the Play forms, but disabled at the beginning instead of playing.
    static void PauseForward_FromBeginning(UITweener_ZT* t);
    static void PauseReverse_FromBeginning(UITweener_ZT* t);
};

}  // namespace support
