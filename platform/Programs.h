// SPDX-License-Identifier: GPL-3.0-or-later
// Starting other programs. No shell is involved: the path and each argument
// reach the program exactly as given, so no text can turn into a command.
#pragma once
#include <string>
#include <vector>

// Starts program (a path; resolved like any game path) with its arguments,
// without waiting for it. False when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);

// Opens an address in the user's default browser (xdg-open), without waiting.
// Setting the environment variable CALBRA_NO_BROWSER to 1 turns this off
// (tests and headless runs). False when nothing could be started.
bool OpenInBrowser(const std::string& address);

// This process's id, and whether a process of that id runs now (a process of
// another user counts as running).
int ProcessId();
bool ProcessRunning(int id);
