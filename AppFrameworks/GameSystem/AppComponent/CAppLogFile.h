// CAppLogFile: a plain-text log in a folder under the current directory, one run per file.
//
// Open deletes an existing file of the name and makes the folder; every Write appends one line (the text and
// CR LF) and closes the file again, so the log survives a crash up to its last line. Main thread only (the
// formatting buffer is per thread). Failure: Write returns false and writes nothing.
#pragma once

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
    char m_acFolderPath[FOLDER_SIZE];
    char m_acFileName[NAME_SIZE];
    char m_acFullPath[PATH_SIZE];
    bool m_bOpen;
};
