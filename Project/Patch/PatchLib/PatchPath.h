// Path functions of the patch library. Paths are text with "/" separators (a "\" given by a caller is turned
// into "/"), folders end with "/". The launcher and the updater build every local path with these.
// Threads: any thread; only the program-folder override is shared state (set it before other threads start).
// Failure: bool results; nothing throws.
#pragma once

#include <string>
#include <vector>

// The folder of a path: every "\" becomes "/"; empty without any "/"; the whole path when it has no "." or its
// last "/" lies behind its last "." (a folder name), else the part in front of the last "/"; always ending in "/".
std::string GetFolderPart(const std::string& kPath);

// The file name of a path: empty when the path has no "." at all, else the part behind the last "/".
std::string GetFileNamePart(const std::string& kPath);

// The non-empty "/"-separated parts of GetFolderPart(path), in order.
std::vector<std::string> SplitFolders(const std::string& kPath);

// Creates the folder of a path (GetFolderPart) one level after the other. False when the folder existed
// already, true when it was missing (errors of the single creations are not reported; the next file operation
// in the folder reports them).
bool CreateFolderChain(const std::string& kPath);

// Copies source over target; when that fails, creates the target's folder chain and copies once more. Returns
// whether the file was copied.
bool CopyFileEnsured(const std::string& kSource, const std::string& kTarget);

// Deletes a folder with everything in it. False when a file or a subfolder could not be deleted (the deletion
// stops at the first file that cannot be deleted) or the folder itself could not be removed.
bool DeleteFolderTree(const std::string& kFolder);

// True when a file search finds the path.
bool FileExists(const std::string& kPath);

// The folder of the running program with "/" separators and a trailing "/" (the program file's own folder, even
// though a program file on this system has no extension).
std::string GetProgramFolder();
// The file name of the running program.
std::string GetProgramFileName();
// Replaces the program's path for tests and tools ("" restores the real one), e.g. "/x/Game/Bin/patchlauncher".
void SetProgramPathOverride(const std::string& kProgramPath);

// True for a file name that a list may carry: relative, "/"-separated, 1-259 bytes, without control characters,
// ":", "\" or "|" (the list format's separator), and without empty, "." or ".." parts. Names from downloaded or stored
// lists are checked with this before any is joined to a local folder.
bool IsSafeListName(const std::string& kName);
