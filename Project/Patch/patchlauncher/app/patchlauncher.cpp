// The launcher program. Only the terminal face exists so far: it runs the launcher's dialog headless and prints
// its status lines and a text bar of the downloaded files whenever they change. "--headless" asks for it; it is
// also what runs without a display.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <Win32WindowDetail.h>

#include "CMessageConvertSystem.h"
#include "CruncherApp.h"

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
    bool bHeadless = detail::IsHeadless();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0)
            bHeadless = true;
    if (!bHeadless)
        std::fprintf(stderr, "patchlauncher: no windowed face yet, running on the terminal\n");

    CMessageConvertSystem::CreateAtStartup("LauncherMessage.ini");
    CruncherApp kApp;
    kApp.SetDisplayObserver(&PrintState);
    kApp.SetTerminalFace(true);
    kApp.InitInstance();
    CMessageConvertSystem::Destroy();
    return 0;
}
