// SPDX-License-Identifier: GPL-3.0-or-later
#include "Programs.h"

#include "Files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Launches programs detached from the game and tells whether a process id is alive. StartProgram
// and OpenInBrowser both end in Spawn, which forks once, starts the real program from that child
// and waits for the child alone, so the caller learns of a failed launch without waiting for the
// program itself.
extern char** environ;

namespace {

// Starts the program through an intermediate child that exits at once, so the
// program is adopted by init and never lingers as a zombie of the game.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments, bool searchPath)
{
    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    // The pointers lead into the strings in words, so words must stay unchanged until the spawn;
    // the null ends the list.
    argv.push_back(nullptr);

    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild;
        int rc = searchPath ? ::posix_spawnp(&grandchild, argv[0], nullptr, nullptr, argv.data(), environ)
                            : ::posix_spawn(&grandchild, argv[0], nullptr, nullptr, argv.data(), environ);
        ::_exit(rc == 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string path = ResolvePath(program);
    if (::access(path.c_str(), X_OK) != 0) return false;
    return Spawn(path, arguments, false);
}

bool OpenInBrowser(const std::string& address)
{
    const char* off = std::getenv("CALBRA_NO_BROWSER");
    if (off && std::strcmp(off, "1") == 0) return false;
    return Spawn("xdg-open", {address}, true);
}

int ProcessId() { return static_cast<int>(::getpid()); }

bool ProcessRunning(int id)
{
    // Signal 0 delivers nothing and just tests for existence. The id > 0 test comes first because
    // kill takes 0 and negative ids as process groups.
    return id > 0 && (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}
