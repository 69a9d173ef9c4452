/*
 * Evaluates the keys like the base class, then searches the keys stepped over since the last
 * evaluation for a value that differs from both ends. The key index and key value of the last
 * evaluation are carried between calls for this.
 */
#include "NiBoolTimelineInterpolator.h"

#include "NiDebugLines.h"
#include "NiKeyRowRoutines.h"
#include "NiTArray.h"

bool NiBoolTimelineInterpolator::EvaluateBool(float fTime, NiObjectNET*, bool& bOut)
{
    const bool bNewTime = fTime != m_fCachedTime;
    if (bNewTime && m_spData && m_spData->GetChannel(0).GetCount() > 0)
    {
        const NiKeyChannel& kChannel = m_spData->GetChannel(0);
        const std::uint32_t n = kChannel.GetCount();
        // Taken before the evaluation, which moves m_uiLastIdx on to the key in use at fTime.
        m_uiPrevKeyHint = m_uiLastIdx;
        const std::uint8_t ucRaw =
            NiEvalBoolKeys(fTime, kChannel.GetKeys(), kChannel.GetKind(), n, m_uiLastIdx, kChannel.GetSize()) ? 1 : 0;
        std::uint8_t ucResult = ucRaw;
        if (ucRaw == m_bPrevKeyValue)
        {
            // A key of the opposite value passed between the previous and the new hint is a pulse to report.
            const bool bOpposite = ucRaw == 0;
            const auto Toggles = [&](std::uint32_t uiFrom, std::uint32_t uiTo)
            {
                for (std::uint32_t i = uiFrom; i < uiTo && i < n; i++)
                {
                    if (NiKeyRows::BoolValue(NiKeyAt(kChannel.GetKeys(), i, kChannel.GetSize())) == bOpposite)
                        return true;
                }
                return false;
            };
            // With 6 keys, moving from key 1 to key 4 checks keys 2 and 3. Moving back from key 4
            // to key 1 counts as a wrap past the end and checks keys 5 and 0.
            const std::uint32_t h = m_uiLastIdx;
            const std::uint32_t p = m_uiPrevKeyHint;
            bool bFound = false;
            if (h > p)
                bFound = Toggles(p + 1, h);
            else if (h < p)
                bFound = Toggles(p + 1, n) || Toggles(0, h);
            if (bFound)
                ucResult = bOpposite ? 1 : 0;
        }
        m_kValue = ucResult ? 1 : 0;
        // Keeps the key's own value, not the reported pulse; otherwise the next call would see a
        // change and skip the search.
        m_bPrevKeyValue = ucRaw;
    }
    return FinishEvaluation(fTime, bNewTime, bOut);
}

NiObject* NiBoolTimelineInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBoolTimelineInterpolator;
    CopyMembersTo(pkClone, kCloning);
    return pkClone;
}

void NiBoolTimelineInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiBoolInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBoolTimelineInterpolator"));
}
