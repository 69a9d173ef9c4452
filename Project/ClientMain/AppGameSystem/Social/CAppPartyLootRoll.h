// CAppPartyLootRoll: the loot roll window "UID_PARTY_LOOT_VIEW": an item the party may roll for (11, 161), shown
// with its icon and name and a count-down whose bar ("UID_PARTY_LOOT_TIME", 0 to 10) shows the seconds left; the
// player's choice goes out as (11, 162) with 1 (roll) or 2 (give up). The window hides itself when the time is up
// without sending anything. The roll record is read within its 27 bytes; a shorter one is dropped.
//
// An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"

class CAppIconListData;
class CAppStringData;

// What the loot roll asks of the client: whether the player can use an item code, its name, and the answer sent.
// Answered by the client's party link; not owned.
class CAppLootRollServices
{
public:
    virtual ~CAppLootRollServices() = default;
    static CAppLootRollServices* Get();
    static void Set(CAppLootRollServices* pkServices);

    virtual bool CanUseItem(const char* pcCode) = 0;
    virtual std::string GetItemName(const char* pcCode) = 0;
    // (11, 162) with the choice.
    virtual void SendLootAnswer(std::uint32_t uiChoice) = 0;
};

class CAppPartyLootRoll : public AppSingletonBase<CAppPartyLootRoll>
{
public:
    static constexpr std::uint32_t RECORD_SIZE = 27;
    static constexpr float BAR_MAX = 10.0f;

    static CAppPartyLootRoll* GetInstance();

    CAppPartyLootRoll();
    ~CAppPartyLootRoll() override;

    // (11, 161): open 0 hides the window; else the item, its count and time. False for a short record.
    bool OnLootRoll(const char* pcRecord, std::uint32_t uiSize);
    // Per frame while the window is shown: the count-down; at 0 the window hides.
    void UpdateLootTimer(float fTime, float fDelta);
    // 1 roll, 2 give up: sent, then the window hides.
    void AnswerLootRoll(std::uint32_t uiChoice);

    bool IsShown() const { return m_bShown; }
    float GetSecondsLeft() const { return m_fSecondsLeft; }
    float GetBarValue() const { return m_fBar; }
    const std::string& GetItemCode() const { return m_kCode; }
    const std::string& GetItemName() const { return m_kName; }

private:
    void Show(bool bShown);
    void SetBar(float fValue);

    CAppIconListData* m_pkIcons = nullptr;
    CAppStringData* m_pkName = nullptr;
    bool m_bShown = false;
    float m_fSecondsLeft = 0.0f;
    float m_fBar = BAR_MAX;
    std::string m_kCode;
    std::string m_kName;
};
