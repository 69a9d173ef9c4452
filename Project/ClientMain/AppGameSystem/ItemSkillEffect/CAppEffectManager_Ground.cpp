// Ground effects: plain clones of effect models placed for as long as a map is shown, under GroundEffectRoot,
// animating on the frame time with their entry's frequency and phase. They never end by themselves and are not
// culled by distance.
#include <cmath>
#include <string>

#include "AppEffectFiles.h"
#include "CAppEffectInstance.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppGroundEffectEntry.h"
#include "CAppPakArchive.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiSpatialTransform.h"

namespace
{
// Ground entries store their rotation in degrees, while the matrix code takes radians: 90 times
// this factor is 1.5707963, a quarter turn.
constexpr float GROUND_DEGREES_TO_RADIANS = 0.017453292f;
} // namespace

bool CAppEffectManager::LoadGroundEffects(const char* pcPath)
{
    // The old map's effects are removed before the new file is opened, so a failed load leaves the
    // ground empty rather than showing the last map's effects.
    ClearGroundEffects();
    return m_iPackMode ? LoadGroundEffectPack(pcPath) : LoadGroundEffectText(pcPath);
}

bool CAppEffectManager::LoadGroundEffectText(const char* pcPath)
{
    std::string kText;
    if (!ReadEffectFolderFile(pcPath, kText))
        return false;
    // The number of placed effects is dropped here: true means that the file could be read, even
    // when none of its entries gave a visible effect.
    PlaceGroundEffectText(kText.data(), kText.size());
    return true;
}

bool CAppEffectManager::LoadGroundEffectPack(const char* pcPath)
{
    if (!pcPath)
        return false;
    CAppPakArchive kArchive;
    uint8_t* pucData = nullptr;
    uint32_t uiSize = 0;
    // The buffer that ReadFile hands back belongs to this method, which releases it with delete[]
    // on both ways out. It has to live until PlaceGroundEffectPack returns, because the parser
    // reads straight from it.
    kArchive.ReadFile(pcPath, pucData, uiSize);
    if (!pucData || uiSize == 0)
    {
        delete[] pucData;
        return false;
    }
    PlaceGroundEffectPack(reinterpret_cast<const char*>(pucData), uiSize);
    delete[] pucData;
    return true;
}

uint32_t CAppEffectManager::PlaceGroundEffectText(const char* pcText, std::size_t uiLength)
{
    uint32_t uiPlaced = 0;
    // An entry whose model cannot be cloned is left out of the count but does not stop the entries
    // after it.
    for (CAppGroundEffectEntry& kEntry : ParseGroundEffectText(pcText, uiLength))
        uiPlaced += PlaceGroundEntry(kEntry) ? 1 : 0;
    return uiPlaced;
}

uint32_t CAppEffectManager::PlaceGroundEffectPack(const char* pcText, std::size_t uiLength)
{
    uint32_t uiPlaced = 0;
    std::size_t uiOffset = 0;
    while (pcText && uiOffset < uiLength)
    {
        CAppGroundEffectEntry kEntry;
        // The parser gets the rest of the buffer and reports how many bytes it used, which is the
        // only way to find where the next entry starts. A result of 0 therefore ends the whole
        // pack: after a cut-off entry there is no position to resume from, and going on without
        // progress would loop forever.
        const std::size_t uiUsed = ParseGroundEffectLine(pcText + uiOffset, uiLength - uiOffset, kEntry);
        if (uiUsed == 0)
            break;
        uiOffset += uiUsed;
        uiPlaced += PlaceGroundEntry(kEntry) ? 1 : 0;
    }
    return uiPlaced;
}

bool CAppEffectManager::PlaceGroundEntry(const CAppGroundEffectEntry& kEntry)
{
    // The entry is const, so the speed and start limits are applied to a local copy and the
    // caller's values stay as parsed.
    CAppGroundEffectEntry kClamped = kEntry;
    kClamped.ClampAnimation();
    NiSpatialTransform kTransform;
    kTransform.m_kRotate.FromEulerAnglesXYZ(kClamped.m_afRotation[0] * GROUND_DEGREES_TO_RADIANS,
                                            kClamped.m_afRotation[1] * GROUND_DEGREES_TO_RADIANS,
                                            kClamped.m_afRotation[2] * GROUND_DEGREES_TO_RADIANS);
    kTransform.m_kTranslate = NiVector3(kClamped.m_afPosition[0], kClamped.m_afPosition[1], kClamped.m_afPosition[2]);
    kTransform.m_fScale = std::fabs(kClamped.m_fScale);
    // The file gives the name without its extension. The joined string is a temporary that lives
    // until the call returns, so AddGroundEffect may use the pointer only during the call.
    return AddGroundEffect((kClamped.m_kName + ".nif").c_str(), &kTransform, kClamped.m_fSpeed, kClamped.m_fStart);
}

void CAppEffectManager::ClearGroundEffects()
{
    // Only the children go; the root node stays, since the Add methods attach to it without
    // creating it.
    DetachAllChildren(m_spGroundEffectRoot);
}

bool CAppEffectManager::AddGroundEffect(const char* pcFile, const NiSpatialTransform* pkTransform, float fSpeed,
                                        float fStart)
{
    if (!pkTransform)
        return false;
    NiRefPtr<NiAVObject> spClone = CloneModel(CachedModel(pcFile, false, false, false));
    if (!spClone)
        return false;
    // Frequency and phase are set before the root's first update below, so the clone's first pose
    // already uses them.
    CAppEffectInstance(spClone).ApplyFrequencyAndPhase(fSpeed, fStart);
    spClone->SetTranslate(pkTransform->m_kTranslate);
    spClone->SetRotate(pkTransform->m_kRotate);
    // The scale replaces the one the model came with, whereas AddGroundEffectAt multiplies it.
    spClone->SetScale(std::fabs(pkTransform->m_fScale));
    m_spGroundEffectRoot->AddChildNode(spClone, true);
    // The clone is attached first, because the world transforms and the property and effect states
    // depend on its parents. The update and both rebuilds run on the root and so also cover the
    // effects placed earlier.
    m_spGroundEffectRoot->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), true);
    m_spGroundEffectRoot->RebuildPropertyState();
    m_spGroundEffectRoot->RebuildEffectState();
    return true;
}

bool CAppEffectManager::AddGroundEffectAt(const char* pcFile, const NiVector3* pkPosition, float fAngle, float fScale)
{
    if (!pkPosition)
        return false;
    NiRefPtr<NiAVObject> spClone = CloneModel(CachedModel(pcFile, false, false, false));
    if (!spClone)
        return false;
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    NiMatrix3x3 kRotate;
    // The angle is passed on unconverted, so it must be in radians, unlike the degrees of a file
    // entry.
    kRotate.MakeZRotation(fAngle);
    spClone->SetRotate(kRotate);
    spClone->SetTranslate(*pkPosition);
    // fScale is relative to the model's own scale: a model stored at 2 and placed with 0.5 ends up
    // at 1. A negative product loses its sign.
    spClone->SetScale(std::fabs(spClone->GetScale() * fScale));
    spClone->Update(fNow, true);
    m_spGroundEffectRoot->AddChildNode(spClone, true);
    m_spGroundEffectRoot->Update(fNow, true);
    m_spGroundEffectRoot->RebuildPropertyState();
    m_spGroundEffectRoot->RebuildEffectState();
    return true;
}
