/*
 * Keeps each thread's role in a thread-local, so a RoleScope on one thread never changes another
 * thread's answer.
 */
#include "clapwrapper/thread_roles.h"

namespace clapwrapper {
namespace {

thread_local ThreadRole tRole = ThreadRole::None;

} // namespace

RoleScope::RoleScope(ThreadRole role) noexcept : _previous(tRole) {
    tRole = role;
}

RoleScope::~RoleScope() {
    tRole = _previous;
}

ThreadRole currentRole() noexcept {
    return tRole;
}

} // namespace clapwrapper
