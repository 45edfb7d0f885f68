/*
 * Puts a tweener back at the beginning of a chosen direction, then either plays it or leaves it
 * disabled there.
 */
#include "support/tween/TweenExtensions.h"

namespace support {

namespace {

void FromBeginning(UITweener_ZT* t, bool forward, bool play) {
    if (t == nullptr) return;
    // The direction goes first because it decides which end is the beginning: factor 0 forward,
    // factor 1 in reverse.
    t->SetDirection(forward);
    t->ResetToBeginning();
    if (play) {
        t->Play(forward);
    } else {
        t->SetEnabled(false);
    }
}

}  // namespace

void TweenExtensions::Pause(UITweener_ZT* t) {
    if (t != nullptr) t->SetEnabled(false);
}

void TweenExtensions::PlayForward_FromBeginning(UITweener_ZT* t) {
    FromBeginning(t, true, true);
}

void TweenExtensions::PlayReverse_FromBeginning(UITweener_ZT* t) {
    FromBeginning(t, false, true);
}

void TweenExtensions::PauseForward_FromBeginning(UITweener_ZT* t) {
    FromBeginning(t, true, false);
}

void TweenExtensions::PauseReverse_FromBeginning(UITweener_ZT* t) {
    FromBeginning(t, false, false);
}

}  // namespace support
