// CAppLogFile: a plain-text log in a folder under the current directory, one run per file.
//
// Open deletes an existing file of the name and makes the folder; every Write appends one line (the text and
// CR LF) with one unbuffered write, so the log survives a crash up to its last line. The file is opened by the
// first Write and kept open until the next Open or the destructor (opening it for each line cost far more than
// the line). Main thread only (the formatting buffer is per thread). Failure: Write returns false and writes
// nothing.
#pragma once

#include "windef.h"

class CAppLogFile
{
public:
    enum
    {
        FOLDER_SIZE = 1024,
        NAME_SIZE = 512,
        PATH_SIZE = FOLDER_SIZE + NAME_SIZE,
        LINE_SIZE = 8192 // longest line written; longer texts are cut
    };

    CAppLogFile();
    virtual ~CAppLogFile();

    // Folder path = current directory '\' folder name; full path = folder path '\' file name.
    void Open(const char* pcFolderName, const char* pcFileName);
    bool Write(const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));

    bool IsOpen() const { return m_bOpen; }
    const char* GetFullPath() const { return m_acFullPath; }

private:
    void CloseFile();

    HANDLE m_hFile;
    char m_acFolderPath[FOLDER_SIZE];
    char m_acFileName[NAME_SIZE];
    char m_acFullPath[PATH_SIZE];
    bool m_bOpen;
};
