// Fuzzes the demo script reader: any bytes parse or are refused with a line, and a parsed script runs against a
// host whose login state always meets the step waiting for it, whose forms are all shown and whose clock runs half
// a second a frame, taking its clicks, keys, window moves, avatar lines, stage changes and quits (a bounded number
// of frames).
#include <cstddef>
#include <cstdint>
#include <string>

#include "CAppDemoScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    CAppDemoScript kScript;
    std::string kError;
    if (!kScript.Parse(std::string(reinterpret_cast<const char*>(pucData), stSize), kError))
    {
        if (kError.rfind("line ", 0) != 0 || !kScript.GetSteps().empty())
            __builtin_trap();
        return 0;
    }
    std::size_t stDone = 0;
    CAppDemoScript::Host kHost;
    std::int32_t iState = 0;
    kHost.m_pfnLoginState = [&] { return iState; };
    kHost.m_pfnIsFormShown = [](const char*) { return true; };
    kHost.m_pfnPost = [&](const std::string& kText) { stDone += kText.size(); };
    kHost.m_pfnShot = [&](const std::string& kName) { stDone += kName.size(); };
    // Input messages, a clock that runs half a second a frame, the avatar line and stage changes.
    float fTime = 0.0f;
    kHost.m_pfnInput = [&](std::uint32_t uiMessage, std::uintptr_t wParam, std::intptr_t lParam)
    { stDone += uiMessage + static_cast<std::size_t>(wParam) + static_cast<std::size_t>(lParam & 0xFFFF); };
    kHost.m_pfnTime = [&] { return fTime; };
    kHost.m_pfnAvatar = [&] { ++stDone; };
    kHost.m_pfnMoveWindow = [&](std::int32_t iX, std::int32_t iY) { stDone += static_cast<std::size_t>(iX + iY); };
    kHost.m_pfnChangeStage = [&](const CAppDemoScript::Step& kStep) { stDone += kStep.m_kName.size(); };
    kHost.m_pfnQuit = [&] { ++stDone; };
    for (std::size_t i = 0; i < 4096 && !kScript.IsDone(); ++i, fTime += 0.5f)
    {
        const CAppDemoScript::Step& kNext = kScript.GetSteps()[kScript.GetNextStep()];
        if (kNext.m_eKind == CAppDemoScript::StepKind::eWaitState)
            iState = static_cast<std::int32_t>(kNext.m_uiNumber);
        kScript.OnFrame(kHost);
    }
    return stDone == static_cast<std::size_t>(-1) ? 1 : 0;
}
