#pragma once

namespace clap::helpers {

// How much of the calling contract the base checks. Minimal: thread and call-order checks.
// Maximal adds per-block checks of what the host passes to process.
enum class CheckingLevel {
    None = 0,
    Minimal = 1,
    Maximal = 2,
};

} // namespace clap::helpers
