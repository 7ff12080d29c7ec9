// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempGameFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

// The working folder belongs to the whole process, so nested instances must be destroyed in
// reverse order for `previous` to lead back correctly.
TempGameFolder::TempGameFolder()
{
    std::string pattern = (fs::temp_directory_path() / "calbra-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so `path` can only be taken afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    for (const char* folder : {"Ini", "Levels", "textures", "Wavs", "Music"}) fs::create_directory(fs::path(path) / folder);
    previous = fs::current_path().string();
    fs::current_path(path);
}

TempGameFolder::~TempGameFolder()
{
    // Errors go into ec and are ignored, as an exception leaving a destructor would end the
    // program.
    std::error_code ec;
    fs::current_path(previous, ec);
    // Undo any read-only bits a test set before removing the tree.
    for (auto& entry : fs::recursive_directory_iterator(path, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

// Missing parent folders are created and an existing file is replaced. The temporary stream closes
// at the end of its statement, so the file is complete on return.
void TempGameFolder::Write(const std::string& relativePath, const std::string& bytes) const
{
    fs::path target = fs::path(path) / relativePath;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
}

std::string TempGameFolder::Read(const std::string& relativePath) const
{
    std::ifstream in(fs::path(path) / relativePath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool TempGameFolder::Exists(const std::string& relativePath) const
{
    return fs::exists(fs::path(path) / relativePath);
}
