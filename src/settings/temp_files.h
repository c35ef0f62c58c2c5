// SPDX-License-Identifier: GPL-2.0-or-later
// Files that are written aside and then put in place: their temporary names, the removal of
// those a crash left behind, and the syncs that make the new file survive a power cut.
#pragma once

#include <string>
#include <string_view>

namespace ivok {

// Creates "<target><marker>XXXXXX" (six random characters) for writing, locked while it is
// written so that RemoveLeftovers of another process leaves it alone. Returns the descriptor and
// sets `tempPath`, or returns -1.
int CreateTempBeside(const std::string& target, std::string_view marker, std::string& tempPath);

// Removes the files named "<target><marker>XXXXXX" that nobody holds locked and that are at least
// `minAgeSeconds` old: what a write killed before its rename left behind. Names of any other
// form are never touched.
void RemoveLeftovers(const std::string& target, std::string_view marker, int minAgeSeconds = 0);

// The path with the symbolic links of its last part followed, to the file they name (which need
// not exist). A loop of links gives the path itself.
std::string FollowLinks(const std::string& path);

// fsync of a file; and of the folder that holds `path`, so that a rename into it is on disk
// (best effort: some file systems cannot sync a folder, and the rename has happened anyway).
bool SyncFile(int fd);
void SyncFolderOf(const std::string& path);

} // namespace ivok
