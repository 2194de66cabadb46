#pragma once

namespace clap::helpers {

// What to do when the host (or the plug-in) breaks the calling contract. Our base always
// reports through the host's log and recovers: ending the host's process would lose the
// user's session. The setting stays part of the type so plug-ins name their policy.
enum class MisbehaviourHandler {
    Terminate = 0,
    Ignore = 1,
};

} // namespace clap::helpers
