// The action objects of the action windows and the quick-slot bar: social actions (emotes, "asn<slot>" icons),
// normal actions (sit, pick up, pet commands; "abn<n>" icons, a timer, the summoned pet's skills on ids 11-15)
// and the bonus skill entry of the bonus-skill quiz ("def005"). Created by their windows; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppGameObjectBase.h"

class CAppItemSocialAction : public CAppGameObjectBase
{
    NiDeclareTypeRecord(CAppItemSocialAction, CAppGameObjectBase)
public:
    explicit CAppItemSocialAction(int32_t iSlot);
    const char* GetName() const override { return nullptr; }
    bool MatchesIcon(const CAppIconData*) const override { return false; }
    CAppIconData* CreateIcon() override;
    std::string GetDebugString() const override;
    CAppLinkObjectBase* CreateLink() override;
    int32_t GetSlot() const { return m_iSlot; }

private:
    int32_t m_iSlot;
};

class CAppNormalActionObject : public CAppGameObjectBase
{
    NiDeclareTypeRecord(CAppNormalActionObject, CAppGameObjectBase)
public:
    explicit CAppNormalActionObject(int32_t iActionID);
    const char* GetName() const override { return nullptr; }
    bool MatchesIcon(const CAppIconData* pkIcon) const override;
    // The plain action icon, or for ids 11-15 the summoned pet's skill in that slot; null when that skill is
    // missing, not learnt or incomplete.
    CAppIconData* CreateIcon() override;
    std::string GetDebugString() const override;
    void Update(float fTime, float fDelta) override;
    CAppLinkObjectBase* CreateLink() override;

    int32_t GetActionID() const { return m_iActionID; }
    void GetTimer(float& fTotal, float& fElapsed) const
    {
        fTotal = m_fTimerTotal;
        fElapsed = m_fTimerElapsed;
    }
    void SetTimer(float fTotal, float fElapsed);
    bool IsTimerDone() const { return m_fTimerElapsed >= m_fTimerTotal; }
    // The icon number of an action id: 1-7, 8-15 -> 32-39, 16-20 -> 48-52, 21 -> 64, 22 -> 65, else 0.
    static int32_t GetIconNumber(int32_t iActionID);

private:
    int32_t m_iActionID;
    float m_fTimerTotal = 0.0f;
    float m_fTimerElapsed = 0.0f;
    char m_acIconName[9] = {};
};

class CAppBonusSkillObject : public CAppGameObjectBase
{
    NiDeclareTypeRecord(CAppBonusSkillObject, CAppGameObjectBase)
public:
    CAppBonusSkillObject();
    // The string table's "BONUS_SKILLICON" text.
    const char* GetName() const override;
    bool MatchesIcon(const CAppIconData* pkIcon) const override;
    CAppIconData* CreateIcon() override;
    CAppLinkObjectBase* CreateLink() override;

    void Set(int32_t iA, int32_t iB, int32_t iC)
    {
        m_aiValues[0] = iA;
        m_aiValues[1] = iB;
        m_aiValues[2] = iC;
    }
    void Get(int32_t& iA, int32_t& iB, int32_t& iC) const
    {
        iA = m_aiValues[0];
        iB = m_aiValues[1];
        iC = m_aiValues[2];
    }

private:
    int32_t m_aiValues[3] = {0, 0, 0};
};
