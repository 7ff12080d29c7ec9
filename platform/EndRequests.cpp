// SPDX-License-Identifier: GPL-3.0-or-later
#include "EndRequests.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t endRequested = 0;

void Note(int)
{
    endRequested = 1;
}

} // namespace

void WatchEndRequests()
{
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // Interrupted calls resume: the program carries on until it ends itself.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

bool EndRequested()
{
    return endRequested != 0;
}
