// SPDX-License-Identifier: GPL-3.0-or-later
// Files and folders. The game names its data files in mixed case ("./levels/",
// "TEXTURES/FONT.JPG"); on a case-sensitive file system every path is resolved
// component by component without regard to ASCII case when the exact path does
// not exist. A name holding Latin-1 bytes (0xE9 for e acute) also finds a file
// stored under the same name in UTF-8.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The path as it exists on disk, found without regard to case. When nothing
// matches, the folders that do exist are resolved and the rest is kept as given
// (so a new file is created in the existing folder under the name asked for).
std::string ResolvePath(const std::string& path);

// The absolute path of an existing file or folder, with every link followed
// (resolved without regard to case like any path); empty when it does not
// exist.
std::string AbsolutePath(const std::string& path);

// True when the path names an existing file or folder.
bool PathExists(const std::string& path);

// fopen on the resolved path.
std::FILE* OpenFile(const std::string& path, const char* mode);

// The names (not paths) of the regular files in folder matching pattern, where
// pattern is "*" or "*.ext" (extension compared without regard to case),
// sorted by name so that every listing comes in the same order.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern);

// Deletes a file; false when it could not be deleted.
bool RemoveFile(const std::string& path);

// The size of a file in bytes, or -1 when it cannot be read.
long long FileSize(const std::string& path);

// Reads a file given on a command line (not resolved without regard to case)
// whole into bytes, at most limit bytes of it, so that a device or an
// endless file is never read into memory. An empty text when it was read;
// otherwise why not: "is a folder", "cannot read", or "too large" when it
// holds more than limit bytes.
std::string ReadFileUpTo(const std::string& path, long long limit, std::string& bytes);
