// CWinApp: the framework's application object. The program constructs one and calls InitInstance, which runs the
// main window (usually a modal dialog) and answers whether a message loop should follow.
// Threads: the program's main thread. Failure: InitInstance's answer.
#pragma once

#include <string>

#include <windows.h>

class CWnd;

class CWinApp
{
public:
    CWinApp() = default;
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    // The settings key the application's profile functions would use.
    void SetRegistryKey(const char* pcKey);
    const std::string& GetRegistryKey() const { return m_kRegistryKey; }

    CWnd* m_pMainWnd = nullptr;

private:
    std::string m_kRegistryKey;
};
