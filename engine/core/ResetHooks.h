#pragma once

namespace engine {

// State kept outside any runtime (a subsystem's statics, the game's globals) says here how to go back to its
// start values. Every Runtime runs all of it when it is made and again when it ends, so a new runtime starts
// clean and nothing one leaves behind reaches the next. Plain code with no scene behind it, so the pure
// model may register too. Main thread only.
using ResetHook = void (*)();

// Adds `reset`; adding the same function again does nothing. Answers true, so the file that owns the state
// registers at start-up with `[[maybe_unused]] const bool registered = engine::AddResetHook(&Forget);`.
bool AddResetHook(ResetHook reset);

// Runs every hook in the order they were added. A hook must not depend on another one having run.
void RunResetHooks();

}  // namespace engine
