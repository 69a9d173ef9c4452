// The debug-help subset the client calls: the file search below a folder tree.
//
// Design: the platform's own name and argument shapes; BOOL with the last error on failure; no exceptions.
#pragma once

#include "windef.h"

#ifdef __cplusplus
extern "C"
{
#endif

    // Searches RootPath and every folder below it for a file named InputPathName (its last path part, compared
    // without regard to case); the first match in a folder-by-folder walk (the folder's own files before its
    // subfolders, each in name order) is written to OutputPathBuffer (MAX_PATH characters) -> TRUE. No match, or a
    // null argument: FALSE with ERROR_FILE_NOT_FOUND or ERROR_INVALID_PARAMETER. Folders nested deeper than 32 levels
    // are not searched.
    BOOL WINAPI SearchTreeForFile(PCSTR RootPath, PCSTR InputPathName, PSTR OutputPathBuffer);

#ifdef __cplusplus
}
#endif
