// Checks of the runtime's own invariants (the scheduler's order, the hook lists, what handles and
// routines may name, the store's pending keys). Built into debug builds and every build of the
// suite (QV_DEBUG_CHECKS); compiled out of release builds, where the condition is not even
// evaluated. A broken invariant is a bug in the engine or a misuse of its internals: it is
// named with its place and the run stops at once, before the damage spreads.
#pragma once

namespace engine::debug {

[[noreturn]] void checkFailed(const char* what, const char* file, int line);

// Whether this build carries the checks.
constexpr bool kChecks =
#if defined(QV_DEBUG_CHECKS) && QV_DEBUG_CHECKS
    true;
#else
    false;
#endif

}  // namespace engine::debug

#if defined(QV_DEBUG_CHECKS) && QV_DEBUG_CHECKS
#define QV_DEBUG_CHECK(cond, what) \
    ((cond) ? static_cast<void>(0) : ::engine::debug::checkFailed(what, __FILE__, __LINE__))
#else
// Unevaluated, but still seen by the compiler: what only a check reads is not "unused".
#define QV_DEBUG_CHECK(cond, what) static_cast<void>(sizeof(!(cond)))
#endif
