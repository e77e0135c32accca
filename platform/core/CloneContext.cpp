/*
 * Contexts form a stack: construction saves the active one, destruction restores it, so nested
 * copies must unwind in reverse order.
 */
#include "platform/core/CloneContext.h"

namespace engine {

namespace {
CloneContext* g_active = nullptr;
}

CloneContext* CloneContext::active() { return g_active; }

CloneContext::CloneContext() : previous_(g_active) { g_active = this; }

CloneContext::~CloneContext() { g_active = previous_; }

} // namespace engine
