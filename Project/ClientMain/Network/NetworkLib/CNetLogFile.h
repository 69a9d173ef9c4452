// CNetLogFile: a plain-text log file of the network library (one for the library, one per connection set).
//
// Each Write formats one line (optionally numbered and dated), appends it to the file and closes the file
// again, so the log survives a crash. Once the file has passed 1,000,000 bytes the following lines go to a new
// name with "(0)", "(1)" ... inserted before the extension.
// Threads: Write may be called from any thread (the writer's lock serialises lines); Open from the owner.
// Failure: a line that cannot be written is lost; nothing is reported.
#pragma once

#include <windows.h>

class CNetLogFile
{
public:
    static constexpr DWORD kRotateSize = 1000000;

    CNetLogFile();
    ~CNetLogFile();
    CNetLogFile(const CNetLogFile&) = delete;
    CNetLogFile& operator=(const CNetLogFile&) = delete;

    // Stores the name ('/' and ':' after the last backslash become '_'), deletes an existing file of that name
    // and starts counting lines and rotations from 0.
    void Open(const char* name, DWORD enabled, BYTE flag, BYTE withDateTime, BYTE withLineNumbers);
    // As Open, but keeps an existing file and the rotation count.
    void Reopen(const char* name, DWORD enabled, BYTE flag, BYTE withDateTime, BYTE withLineNumbers);
    void Close();
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* GetFileName() const { return m_szFileName; }
    int GetRotation() const { return m_nRotation; }

private:
    void StoreName(const char* name);
    void RotateName();

    char m_szFileName[128];
    DWORD m_dwLineCounter;
    DWORD m_dwEnabled;
    CRITICAL_SECTION m_kLock;
    BYTE m_byLineNumbers;
    BYTE m_byDateTime;
    BYTE m_byFlag;
    int m_nRotation;
    BYTE m_byOpen;
};
