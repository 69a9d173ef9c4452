// The launcher program. With a display it shows the launcher's skinned window; "--headless", TALUVESTA_HEADLESS=1
// or no display give the terminal face instead: the dialog runs headless and its status lines and a text bar of
// the downloaded files are printed whenever they change. The program exits with 1 when the patch run failed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <winuser.h>

#include "CMessageConvertSystem.h"
#include "CruncherApp.h"
#include "NiRunSwitches.h"

namespace
{
void PrintState(const CruncherDlg::DisplayState& kState)
{
    static std::mutex s_kMutex;
    static std::string s_kLast;
    const int iWidth = 30;
    const int iHigh = kState.m_iFilesHigh > 0 ? kState.m_iFilesHigh : 1;
    const int iPosition = kState.m_iFilesPosition < 0 ? 0 : std::min(kState.m_iFilesPosition, iHigh);
    const int iFilled = iPosition * iWidth / iHigh;
    const std::string kLine = "[" + std::string(size_t(iFilled), '#') + std::string(size_t(iWidth - iFilled), '-') +
                              "] " + std::to_string(iPosition) + "/" + std::to_string(iHigh) + "  " + kState.m_kStatus +
                              "  " + kState.m_kSpeed;
    std::lock_guard<std::mutex> kGuard(s_kMutex);
    if (kLine == s_kLast)
        return;
    s_kLast = kLine;
    std::printf("%s\n", kLine.c_str());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    bool bHeadless = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0)
            bHeadless = true;
    if (bHeadless)
        NiRunSwitches::Set("TALUVESTA_HEADLESS", "1"); // the window layer then keeps every window headless
    // Asking for the monitors chooses the window backend here, on the thread that owns the windows; none (no
    // display, or TALUVESTA_HEADLESS=1) means the terminal face.
    if (!bHeadless && GetSystemMetrics(SM_CMONITORS) == 0)
        bHeadless = true;

    CMessageConvertSystem::CreateAtStartup("LauncherMessage.ini");
    CruncherApp kApp;
    if (bHeadless)
    {
        kApp.SetDisplayObserver(&PrintState);
        kApp.SetTerminalFace(true);
    }
    kApp.InitInstance();
    CMessageConvertSystem::Destroy();
    // A failed patch run ends the program with a failure code (its text is on the status line and in the log).
    return kApp.GetExitCode();
}
