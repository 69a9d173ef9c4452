/*
 * Turns the remaining times of the local player's buffs and debuffs into short coloured texts in
 * the HUD's data items. UpdateAvatarBuffTimes advances the buff list, copies the times of the land
 * or sea groups into two arrays and hands them to UpdateBuffTimeTexts, where one BuffTimeRow per
 * row fills its slots. A row keeps a key of what each slot shows and writes the data item only
 * when the key changes. The rows are static and cache item pointers, so ClearBuffTimeTexts must
 * run after the data registry is made again.
 */
#include "CAppMainActorHud.h"

#include <cstdio>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorBuff.h"
#include "CAppActorBuffList.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppStringTable.h"
#include "NiTypeRecord.h"

namespace
{
// One row's slots: the data items and what each shows, so that a frame whose whole seconds did not change
// formats nothing.
struct BuffTimeRow
{
    const char* m_pcFormat;
    // Whole seconds times two plus the warning bit, or -2 for an empty slot. The start value -1
    // and the -3 of ClearBuffTimeTexts equal no key that is passed to Show, so the next write gets
    // through.
    std::int64_t m_aiShownKey[CAppMainActorHud::BUFF_SLOTS];
    // The slots' data items, found once (ClearBuffTimeTexts forgets them).
    CAppDataItem* m_apkItems[CAppMainActorHud::BUFF_SLOTS] = {};

    explicit BuffTimeRow(const char* pcFormat) : m_pcFormat(pcFormat)
    {
        for (std::int64_t& iKey : m_aiShownKey)
            iKey = -1;
    }
    CAppDataItem* Item(std::uint32_t uiSlot)
    {
        if (m_apkItems[uiSlot])
            return m_apkItems[uiSlot];
        CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
        if (!pkRegistry)
            return nullptr;
        char acName[48];
        // Slots count from 0, the item names from 1: slot 15 is "DID_AVATAR_LEFTBUFTIME16".
        std::snprintf(acName, sizeof acName, m_pcFormat, static_cast<int>(uiSlot + 1));
        m_apkItems[uiSlot] = pkRegistry->GetOrCreate(acName, eSTRING);
        return m_apkItems[uiSlot];
    }
    void Show(std::uint32_t uiSlot, std::int64_t iKey, float fSeconds)
    {
        if (m_aiShownKey[uiSlot] == iKey)
            return;
        m_aiShownKey[uiSlot] = iKey;
        const std::string kText = iKey < 0 ? std::string() : CAppMainActorHud::FormatRemainingTime(fSeconds);
        CAppDataItem* pkItem = Item(uiSlot);
        if (!pkItem)
            return;
        const bool bRed = iKey >= 0 && fSeconds <= CAppMainActorHud::BUFF_WARNING_SECONDS;
        pkItem->SetColoredText(kText.c_str(), 1.0f, bRed ? 0.0f : 1.0f, bRed ? 0.0f : 1.0f, 1.0f);
    }
    void Update(const float* pfTimes, std::uint32_t uiCount)
    {
        std::uint32_t uiSlot = 0;
        // A null array counts as no entries. Example: the times {-1, 75.4, 9.2} put 75.4 in slot 0
        // with key 150 (75 * 2) and 9.2 in slot 1 with key 19 (9 * 2 + 1, red).
        for (std::uint32_t i = 0; pfTimes && i < uiCount && uiSlot < CAppMainActorHud::BUFF_SLOTS; ++i)
        {
            const float fSeconds = pfTimes[i];
            if (fSeconds < 0.0f)
                continue;
            // The whole second, with the warning colour in the key's lowest bit.
            const std::int64_t iKey = (static_cast<std::int64_t>(fSeconds) << 1) |
                                      (fSeconds <= CAppMainActorHud::BUFF_WARNING_SECONDS ? 1 : 0);
            if (m_aiShownKey[uiSlot] != iKey)
                Show(uiSlot, iKey, fSeconds);
            ++uiSlot;
        }
        // Slots behind the last timed entry may still show an ended buff; once their key is -2
        // they are left alone.
        for (; uiSlot < CAppMainActorHud::BUFF_SLOTS; ++uiSlot)
            if (m_aiShownKey[uiSlot] != -2)
                Show(uiSlot, -2, 0.0f);
    }
};

BuffTimeRow& BuffRow(int iRow)
{
    static BuffTimeRow s_kBuffs("DID_AVATAR_LEFTBUFTIME%d");
    static BuffTimeRow s_kDebuffs("DID_AVATAR_LEFTDEBUFTIME%d");
    return iRow == 0 ? s_kBuffs : s_kDebuffs;
}

const char* TimeUnit(const char* pcKey)
{
    // The unit's key stands for its text while no string table is loaded.
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    return pkStrings ? pkStrings->GetString(pcKey) : pcKey;
}
} // namespace

// The largest unit that fits is used and the rest is cut off: 3599 s gives 59 minutes, 86399 s
// gives 23 hours.
std::string CAppMainActorHud::FormatRemainingTime(float fSeconds)
{
    // The negated comparison also catches NaN, which must not reach the integer conversion.
    if (!(fSeconds >= 1.0f))
        return std::string();
    const std::int64_t iSeconds = static_cast<std::int64_t>(fSeconds);
    std::int64_t iValue = iSeconds;
    const char* pcUnit = "SECOND";
    if (iSeconds >= 86400)
    {
        iValue = iSeconds / 86400;
        pcUnit = "DAY";
    }
    else if (iSeconds >= 3600)
    {
        iValue = iSeconds / 3600;
        pcUnit = "HOUR";
    }
    else if (iSeconds >= 60)
    {
        iValue = iSeconds / 60;
        pcUnit = "MINUTE";
    }
    char acText[96];
    std::snprintf(acText, sizeof acText, "%lld%s", static_cast<long long>(iValue), TimeUnit(pcUnit));
    return acText;
}

void CAppMainActorHud::UpdateBuffTimeTexts(const float* pfBuffs, std::uint32_t uiBuffs, const float* pfDebuffs,
                                           std::uint32_t uiDebuffs)
{
    BuffRow(0).Update(pfBuffs, uiBuffs);
    BuffRow(1).Update(pfDebuffs, uiDebuffs);
}

void CAppMainActorHud::ClearBuffTimeTexts()
{
    for (int iRow = 0; iRow < 2; ++iRow)
        for (std::uint32_t uiSlot = 0; uiSlot < BUFF_SLOTS; ++uiSlot)
        {
            // Found and written again, so a rebuilt registry gets its items.
            BuffRow(iRow).m_apkItems[uiSlot] = nullptr;
            // Differs from the -2 passed next, so Show cannot take the slot for already empty and
            // return without writing.
            BuffRow(iRow).m_aiShownKey[uiSlot] = -3;
            BuffRow(iRow).Show(uiSlot, -2, 0.0f);
        }
}

void CAppMainActorHud::UpdateAvatarBuffTimes(bool bSea, float fTime)
{
    // Without an avatar the list's timers are not advanced here and both rows go empty.
    if (!NiCastTo<CAppActorBase>(GetAvatar()))
    {
        UpdateBuffTimeTexts(nullptr, 0, nullptr, 0);
        return;
    }
    CAppActorBuffList& kList = GetEffectSet();
    kList.Update(fTime);
    float afTimes[2][BUFF_SLOTS];
    std::uint32_t auiCounts[2] = {};
    const CAppActorBuffList::Group aeGroups[2] = {bSea ? CAppActorBuffList::SHIP_BUFFS : CAppActorBuffList::BUFFS,
                                                  bSea ? CAppActorBuffList::SHIP_DEBUFFS : CAppActorBuffList::DEBUFFS};
    // Takes at most the first 16 entries of each group, permanent ones included. A duration of 0
    // or less is passed on as -1, which Update skips without using a slot.
    for (int iRow = 0; iRow < 2; ++iRow)
        for (std::size_t i = 0; i < kList.GetCount(aeGroups[iRow]) && auiCounts[iRow] < BUFF_SLOTS; ++i)
            if (const CAppActorBuff* pkBuff = kList.GetAt(aeGroups[iRow], i))
                afTimes[iRow][auiCounts[iRow]++] = pkBuff->GetDuration() > 0.0f ? pkBuff->GetRemaining() : -1.0f;
    UpdateBuffTimeTexts(afTimes[0], auiCounts[0], afTimes[1], auiCounts[1]);
}
