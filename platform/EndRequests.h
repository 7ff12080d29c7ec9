// SPDX-License-Identifier: GPL-3.0-or-later
// Requests from outside to end the program: SIGTERM (the desktop session
// ending, a kill), SIGHUP (the terminal closed) and SIGINT (Ctrl+C in the
// terminal). Once they are watched they no longer end the process on the
// spot: they are noted, and the main loop ends the program its own way, so
// that what it keeps on disk is written first.
#pragma once

// From now on, the three signals are noted instead of ending the process.
void WatchEndRequests();

// One of them has come since WatchEndRequests.
bool EndRequested();
