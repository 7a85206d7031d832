/*
 * Counts SIGINT deliveries in an atomic counter that the copy loops poll; the handler is installed
 * without SA_RESTART, so blocked reads and writes return with EINTR.
 */
#include "cancellation.h"

#include <atomic>
#include <csignal>

namespace bootstrap {

namespace {

std::atomic<int> g_cancelRequests{0};

void onInterrupt(int)
{
    g_cancelRequests.fetch_add(1);
}

} // namespace

void watchForCancel()
{
    struct sigaction action {};
    action.sa_handler = &onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: see the header
    ::sigaction(SIGINT, &action, nullptr);
}

bool cancelRequested()
{
    return g_cancelRequests.load() != 0;
}

} // namespace bootstrap
