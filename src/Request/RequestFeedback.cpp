/*
 * Holds the one process-wide feedback pointer, which is not owned. Install replaces it and returns
 * the previous one so a caller can put it back.
 */
#include "Request/RequestFeedback.h"

namespace {
RequestFeedback* g_installed = nullptr;
} // namespace

RequestFeedback* RequestFeedback::installed() {
    return g_installed;
}

RequestFeedback* RequestFeedback::install(RequestFeedback* feedback) {
    RequestFeedback* previous = g_installed;
    g_installed = feedback;
    return previous;
}
