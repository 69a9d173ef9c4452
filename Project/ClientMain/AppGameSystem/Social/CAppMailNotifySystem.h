// CAppMailNotifySystem: the request notices of other players and their HUD icons. One queue per notice kind
// (party, trade, quest, mail, battle); each kind's icon shows while notices of it wait, with their number in the
// kind's count item ("DID_MAILPARTYCOUNT" ...); the mail icon shows the unread-mail count instead. Shown icons
// are laid out three to a row from the party icon's cell; hidden icons take no cell. The icons themselves are
// the client's (CAppNoticeServices).
//
// An AppSingletonBase singleton created on first use; network handlers, commands and the stages' per-frame
// update call it on the main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "AppSingletonBase.h"
#include "CAppNoticeQueue.h"

class CAppNotice;
class CAppUIntData;

class CAppMailNotifySystem : public AppSingletonBase<CAppMailNotifySystem>
{
public:
    static constexpr std::int32_t KIND_COUNT = 5;
    static constexpr std::int32_t ICON_COLUMNS = 3;
    static constexpr std::uint32_t MAX_UNREAD = 1000;

    static CAppMailNotifySystem* GetInstance();

    CAppMailNotifySystem();
    ~CAppMailNotifySystem() override;

    // The notice's queue takes it; its icon follows the number waiting.
    void AddNotice(std::unique_ptr<CAppNotice> pkNotice);
    // Opens the kind's next waiting notice.
    void ShowNext(std::int32_t iKind);
    // The open notice of the kind was answered: mode 0 opens the next, mode 1 drops the waiting ones with the
    // code (CAppNoticeQueue::CloseCurrent).
    void AnswerCurrent(std::int32_t iKind, std::int32_t iMode, std::uint32_t uiCode);
    // The unread-mail count; above 1000 (a count that wrapped below zero too) it is taken as 0.
    void SetUnreadCount(std::uint32_t uiCount);
    std::uint32_t GetUnreadCount() const { return m_uiUnread; }
    // Every queue's waiting time-outs (per frame).
    void Update(float fTime, float fDelta);
    // A kind's icon and count: hidden at 0; the mail kind shows the unread count (only once the icons are bound).
    void UpdateIcon(std::int32_t iKind, std::uint32_t uiCount);
    // Shows the icons of the kinds with waiting notices (and the mail icon for unread mail), or hides all five,
    // when the HUD changes its layout.
    void RefreshIcons();
    void HideIcons();
    // The HUD's icons exist (after the game's layouts are loaded).
    void BindUI();
    // Leaving the world: every notice dropped without a word, counts 0.
    void Reset();

    const CAppNoticeQueue* GetQueue(std::int32_t iKind) const;
    std::uint32_t GetCount(std::int32_t iKind) const;
    bool IsIconShown(std::int32_t iKind) const;

private:
    CAppNoticeQueue* QueueOf(std::int32_t iKind);
    void SetCount(std::int32_t iKind, std::uint32_t uiCount);
    void ShowIcon(std::int32_t iKind, bool bShown);
    void LayoutIcons();

    CAppNoticeQueue m_akQueues[KIND_COUNT];
    CAppUIntData* m_apkCounts[KIND_COUNT] = {};
    std::uint32_t m_auiCounts[KIND_COUNT] = {};
    bool m_abShown[KIND_COUNT] = {};
    bool m_bBound = false;
    std::uint32_t m_uiUnread = 0;
    std::uint32_t m_uiUnreadShown = 0;
};
