// Fuzzes a skill visual file read from memory: one parse gives the skill's visuals and the effect names the
// preloading collects. What loaded is used (look-ups by every weapon, the casting animations rebuilt from their text
// keys as the skill effect tool does, effects, tracers, projectile), written back and read again: the second
// reading must write the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CAppSkillVisualTable.h"
#include "NiEngineStartup.h"

namespace
{
volatile std::size_t s_uiSink = 0;
} // namespace

// The engine's allocator backs the visuals' event maps.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiEngineStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > (1u << 20))
        return 0;
    const char* pcText = reinterpret_cast<const char*>(pucData);
    std::vector<std::string> kNames;
    const auto spVisual = CAppSkillVisual::Parse("fuzz", pcText, stSize, &kNames);
    std::size_t uiSum = kNames.size();
    if (!spVisual)
    {
        s_uiSink = uiSum;
        return 0;
    }
    for (int32_t iWeapon = 0; iWeapon <= 8000; iWeapon += 1000)
    {
        if (const CAppSkillAniInfo* pkAni = spVisual->FindCastingAni(iWeapon, false))
        {
            uiSum += std::size_t(pkAni->GetAniID()) + pkAni->GetEventCount();
            // The skill effect tool rebuilds an animation from the text keys it showed.
            CAppSkillAniInfo kRebuilt(pkAni->GetWeaponCode(), pkAni->GetAniID());
            kRebuilt.SetTextKeys(pkAni->GetTextKeys());
            uiSum += kRebuilt.GetEventCount() + kRebuilt.GetTextKeys().GetListCount();
        }
        if (const CAppSkillAniInfo* pkAni = spVisual->FindActivityAni(iWeapon, true))
            uiSum += std::size_t(pkAni->GetAniID());
    }
    for (std::size_t i = 0; i <= spVisual->GetActivityEffectCount(); i++)
    {
        if (const CAppSkillEffectInfo* pkInfo = spVisual->GetActivityEffect(i))
            uiSum += std::string(pkInfo->m_acEffectName).size() + std::size_t(pkInfo->m_iTargetType);
    }
    for (int32_t iSlot = 0; iSlot < 3; iSlot++)
    {
        if (const CAppSwordTracerInfo* pkTracer = spVisual->GetSwordTracer(iSlot))
            uiSum += std::string(pkTracer->m_acTextureName).size();
    }
    if (const CAppProjectileInfo* pkShot = spVisual->GetProjectile())
        uiSum += std::size_t(pkShot->m_iShotCount) + std::string(pkShot->m_acTargetResultDummy).size();
    const std::string kWritten = spVisual->Write();
    const auto spReloaded = CAppSkillVisual::Parse("fuzz", kWritten.data(), kWritten.size(), nullptr);
    if (!spReloaded || spReloaded->Write() != kWritten)
        std::abort();
    s_uiSink = uiSum;
    return 0;
}
