// The engine's file-system table and the functions that go through it.
//
// Every engine file is created, and every existence test, directory operation and message box made, through
// these five replaceable functions; they start as the defaults (disk files, pack archives first in pack mode for
// existence tests, the platform's directory functions and message box). A program that replaces an entry does so
// at start-up, before other engine threads run.
// Failure: the functions' own results (null, false).
#pragma once

#include <cstdint>

class NiEngineFile;

typedef NiEngineFile* (*NiFileCreateFunction)(const char* pcPath, uint32_t uiMode, uint32_t uiBufferSize);
typedef bool (*NiFileExistsFunction)(const char* pcPath);
typedef bool (*NiCreateDirectoryFunction)(const char* pcPath);
typedef bool (*NiDirectoryExistsFunction)(const char* pcPath);
typedef int (*NiMessageBoxFunction)(const char* pcText, const char* pcCaption);

struct NiEngineFileSystem
{
    NiFileCreateFunction m_pfnCreateFile;
    NiFileExistsFunction m_pfnFileExists;
    NiCreateDirectoryFunction m_pfnCreateDirectory;
    NiDirectoryExistsFunction m_pfnDirectoryExists;
    NiMessageBoxFunction m_pfnMessageBox;

    // The process-wide table the engine calls through.
    static NiEngineFileSystem& GetTable();
    // The table with the default functions.
    static NiEngineFileSystem GetDefaults();

    static NiEngineFile* DefaultCreateFile(const char* pcPath, uint32_t uiMode, uint32_t uiBufferSize);
    static bool DefaultFileExists(const char* pcPath);
    static bool DefaultCreateDirectory(const char* pcPath);
    static bool DefaultDirectoryExists(const char* pcPath);
    static int DefaultMessageBox(const char* pcText, const char* pcCaption);
};

bool NiCreateDirectory(const char* pcPath);
bool NiDirectoryExists(const char* pcPath);
int NiMessageBox(const char* pcText, const char* pcCaption);

// Creates every missing folder of a path. True at once when it exists; false for paths of 261 characters or
// more and on the first folder that cannot be created.
bool NiCreateDirectoryRecursive(const char* pcPath);
