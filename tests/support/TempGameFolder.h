// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder laid out like the game's folder (Ini, Levels, textures,
// Wavs, Music), which the test changes into for its lifetime. The previous
// working folder is restored and the folder removed when it goes.
#pragma once
#include <string>

class TempGameFolder {
public:
    TempGameFolder();
    ~TempGameFolder();
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    const std::string& Path() const { return path; }

    // Writes a file (relative to the folder) with the given bytes.
    void Write(const std::string& relativePath, const std::string& bytes) const;
    // The bytes of a file, or an empty string when it is missing.
    std::string Read(const std::string& relativePath) const;
    bool Exists(const std::string& relativePath) const;

private:
    std::string path;
    std::string previous;
};
