/*
 * The most recently constructed router becomes the shared one, and only destroying that router
 * clears it.
 */
#include "RootRouter.h"

namespace {
RootRouter* g_shared = nullptr;
} // namespace

RootRouter::RootRouter() {
    g_shared = this;
}

RootRouter::~RootRouter() {
    if (g_shared == this)
        g_shared = nullptr;
}

RootRouter* RootRouter::shared() {
    return g_shared;
}
