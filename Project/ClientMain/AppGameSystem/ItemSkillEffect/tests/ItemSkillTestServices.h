// A recording fake of the item and skill services: a bag of item stacks, learnt and pet skills, the world and map,
// the summoned pet's skills, and every request and message recorded as a text in call order.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CAppItemBase.h"
#include "CAppItemSkillServicesStub.h"
#include "NiVector3.h"

// Stands in for the game's item and skill services during a test: it registers itself on
// construction and sets the registration to null on destruction, so only one should be alive at a
// time and it must outlive the code that calls it. The test fills the public fields first, and the
// queries answer from them without leaving a trace. Commands, requests and messages go through
// Record as one text each, some of them built by Format, and the test then compares m_kCalls with
// the sequence it expects. Operations not overridden here keep the stub's neutral answers.
class ItemSkillTestServices : public CAppItemSkillServicesStub
{
public:
    ItemSkillTestServices() { SetItemSkillServices(this); }
    ~ItemSkillTestServices() override { SetItemSkillServices(nullptr); }

    int32_t GetBagTotal(int32_t iType, uint16_t usIndex) override
    {
        // Adds up the amounts of the matching stacks: stacks of 3 and 5 of one item give 8, and a
        // bag without the item gives 0.
        int32_t iTotal = 0;
        for (CAppItemBase* pkItem : m_kBag)
            if (pkItem->IsSameItem(iType, usIndex))
                iTotal += pkItem->GetAmount();
        return iTotal;
    }
    CAppItemBase* FindFirstBagStack(int32_t iType, uint16_t usIndex) override
    {
        // The order of m_kBag decides which stack is first, so a test controls the answer by the
        // order in which it fills the bag.
        for (CAppItemBase* pkItem : m_kBag)
            if (pkItem->IsSameItem(iType, usIndex))
                return pkItem;
        return nullptr;
    }
    void RemoveLinkFromBagStacks(CAppLinkObjectBase* pkLink, int32_t iType, uint16_t usIndex) override
    {
        for (CAppItemBase* pkItem : m_kBag)
            if (pkItem->IsSameItem(iType, usIndex))
                pkItem->RemoveLink(pkLink);
        // Recorded once per call, however many stacks matched, even none.
        Record("unlink stacks");
    }
    void SetInventoryBusy(bool bBusy) override { Record(bBusy ? "inventory busy" : "inventory flush"); }
    CAppSkillObjectBase* FindLearntSkill(const char* pcCode) override
    {
        // The code is turned into a std::string for the lookup, so it must not be null; an unknown
        // code gives null.
        auto kIt = m_kLearnt.find(pcCode);
        return kIt == m_kLearnt.end() ? nullptr : kIt->second;
    }
    CAppSkillObjectBase* GetPetSkill(uint16_t usSkillID) override
    {
        auto kIt = m_kPetSkills.find(usSkillID);
        return kIt == m_kPetSkills.end() ? nullptr : kIt->second;
    }
    void SetSkillCasting(bool bCasting) override { Record(bCasting ? "casting" : "not casting"); }
    bool CanUseItem(const CAppItemBase*) override { return m_bCanUse; }
    const char* GetPlayerName() override { return m_kPlayer.c_str(); }
    bool IsLandWorld() override { return !m_bSea; }
    bool IsSeaWorld() override { return m_bSea; }
    const char* GetCurrentMapCode() override { return m_kMapCode.c_str(); }
    int32_t GetCurrentMapKind() override { return m_iMapKind; }
    bool GetSummonedPetSkill(int32_t iSlot, uint16_t& usSkillID) override
    {
        // Slots 0 to 4 are valid. On false the output is left untouched; a slot still at its
        // default answers true with 0xFFFF.
        if (!m_bPetSummoned || iSlot < 0 || iSlot > 4)
            return false;
        usSkillID = m_ausPetSlots[iSlot];
        return true;
    }
    void ShowMessage(const char* pcKey) override { Record(std::string("message ") + pcKey); }
    void SetGuildWarScores(int32_t iA, int32_t iB) override { Record(Format("scores %d %d", iA, iB)); }
    int32_t GetGuildWarSide() override { return m_iGuildWarSide; }
    void ShowGuildWarResult(int32_t, const char*, const char*, int32_t, int32_t, const CAppGuildWarResultEntry* pkSide0,
                            int32_t iCount0, const CAppGuildWarResultEntry* pkSide1, int32_t iCount1,
                            const CAppGuildWarResultEntry* pkOwn) override
    {
        // The rows are copied, so a test can look at them after the caller's arrays are gone. The
        // counts must not be negative.
        m_kBoard[0].assign(pkSide0, pkSide0 + iCount0);
        m_kBoard[1].assign(pkSide1, pkSide1 + iCount1);
        m_bHasOwn = pkOwn != nullptr;
        // Without an own entry m_kOwn keeps its earlier value, so m_bHasOwn has to be checked
        // first.
        if (pkOwn)
            m_kOwn = *pkOwn;
        Record("board");
    }
    void OnLootObjectDied(CAppObjectBase*) override { Record("loot died"); }
    void SendActRequest(int32_t iSubtype, const CAppActRequest& k) override
    {
        // %g drops trailing zeros: a position of 1.5, 2 and 0 reads "pos 1.5 2 0" in the recorded
        // text.
        Record(Format("act %d skill %d slot %d target %d/%d pos %g %g %g values %d %d %d", iSubtype, k.m_iSkill,
                      k.m_ucSlot, k.m_iTargetID, k.m_iTargetSubID, k.m_afPosition[0], k.m_afPosition[1],
                      k.m_afPosition[2], k.m_aiValues[0], k.m_aiValues[1], k.m_aiValues[2]));
    }
    void SendWeaponSet(uint8_t ucSet) override { Record(Format("weapon set %d", ucSet)); }
    void SendSitState(uint8_t ucSeated) override { Record(Format("sit %d", ucSeated)); }
    void SendMove(const float* pf) override
    {
        // Reads seven floats, so the caller's array must hold at least that many.
        Record(Format("move %g %g %g %g %g %g %g", pf[0], pf[1], pf[2], pf[3], pf[4], pf[5], pf[6]));
    }
    void SendKeyMove(const NiVector3& kA, const NiVector3& kB, int8_t cHeading, int32_t i1, int32_t i2) override
    {
        Record(Format("key move %g %g heading %d values %d %d", kA.x, kB.x, cHeading, i1, i2));
    }
    void SendStopPosition(const NiVector3& k) override { Record(Format("stop %g %g %g", k.x, k.y, k.z)); }

    void Record(const std::string& k) { m_kCalls.push_back(k); }
    // The arguments go straight to snprintf, so they must be plain values that match the format,
    // not std::string. Text beyond 255 characters is cut.
    template <class... T> static std::string Format(const char* pcFormat, T... kValues)
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText), pcFormat, kValues...);
        return acText;
    }

    // Not owned: the test keeps these items, and the skills in the maps below, alive while the
    // fake is in use.
    std::vector<CAppItemBase*> m_kBag;
    std::map<std::string, CAppSkillObjectBase*> m_kLearnt;
    std::map<uint16_t, CAppSkillObjectBase*> m_kPetSkills;
    bool m_bCanUse = true;
    bool m_bSea = false;
    std::string m_kMapCode;
    int32_t m_iMapKind = -1;
    bool m_bPetSummoned = false;
    uint16_t m_ausPetSlots[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::string m_kPlayer;
    int32_t m_iGuildWarSide = -1;
    std::vector<CAppGuildWarResultEntry> m_kBoard[2];
    bool m_bHasOwn = false;
    CAppGuildWarResultEntry m_kOwn;
    std::vector<std::string> m_kCalls;
};
