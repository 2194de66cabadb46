// Instantiates every member of the base and the proxy for each setting, so that the layer's
// own build (with warnings as errors) checks all of them, not just what a plug-in happens to use.
#include <clap/helpers/host-proxy.hh>
#include <clap/helpers/plugin.hh>

namespace clap::helpers {

template class HostProxy<MisbehaviourHandler::Terminate, CheckingLevel::None>;
template class HostProxy<MisbehaviourHandler::Terminate, CheckingLevel::Minimal>;
template class HostProxy<MisbehaviourHandler::Ignore, CheckingLevel::Maximal>;
template class Plugin<MisbehaviourHandler::Terminate, CheckingLevel::None>;
template class Plugin<MisbehaviourHandler::Terminate, CheckingLevel::Minimal>;
template class Plugin<MisbehaviourHandler::Ignore, CheckingLevel::Maximal>;

} // namespace clap::helpers
