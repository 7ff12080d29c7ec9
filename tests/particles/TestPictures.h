// SPDX-License-Identifier: GPL-3.0-or-later
// Small pictures written by the tests into their temporary game folder.
#pragma once

// Writes an 8 x 8 JPEG of one colour at path (relative to the working folder).
void WriteTestJpeg(const char* path, int red, int green, int blue);
