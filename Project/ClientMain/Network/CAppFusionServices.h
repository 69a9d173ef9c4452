// CAppFusionServices: what the item fusion family (36) asks of the inventory, the fuse option window, the fusion
// extension window, the free market and the game messages. The family's protocol manager reads the messages,
// finds the items and decides what each answer does; these operations are the windows' and the inventory's
// share of it. Every operation is pure: the client answers it with its fusion link (a stand-in while the
// windows are not built). Installed by the client's start-up; null answers nothing (handlers take their messages
// and change nothing). Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppItemBase;

class CAppFusionServices
{
public:
    // The five values of a fusion result the fuse option window shows.
    struct FusionResult
    {
        std::int32_t m_iValue1 = 0;
        std::int32_t m_iValue2 = 0;
        std::int32_t m_iOptionKind = 0;
        // 0 an added amount ("+"), 1 a rate ("*").
        std::int32_t m_iOptionForm = 0;
        float m_fAmount = 0.0f;
    };

    virtual ~CAppFusionServices() = default;

    // The installed implementation, or null.
    static CAppFusionServices* Get();
    // Installs one (null removes it); the caller keeps ownership.
    static void Set(CAppFusionServices* pkServices);

    // --- Inventory ---
    virtual CAppItemBase* FindItemBySerial(std::uint16_t usSerial) = 0;
    virtual CAppItemBase* FindItemByInvenIndex(std::uint8_t ucInvenIndex) = 0;
    virtual void RedrawBagCell(std::uint16_t usCell) = 0;
    // The worn slot refreshed as equipment, or as an accessory slot.
    virtual void RefreshEquipSlot(std::uint16_t usSlot) = 0;
    virtual void RefreshAccessorySlot(std::uint16_t usSlot) = 0;
    // The item's inventory cell's icon information to the chat system's item notice.
    virtual void NoticeItem(const CAppItemBase& kItem) = 0;
    // The fusion period of the item's data row, in minutes.
    virtual std::int32_t GetFusionPeriodMinutes(const CAppItemBase& kItem) = 0;

    // --- Messages and the avatar ---
    // A string-table text by key, with its arguments, to the game message dispatcher.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The avatar performs a social action.
    virtual void PlaySocialAction(std::int32_t iAction) = 0;

    // --- The free market ---
    // Forgets that it holds its market list, so that its window asks for it again.
    virtual void ForgetMarketList() = 0;

    // --- The fuse option window ---
    // A success: the values kept for the result display, the operation's block takes the serial again (its
    // further serials 0xFFFF) and the window starts showing the result.
    virtual void OnFuseSucceeded(bool bDelete, std::uint16_t usSerial, const FusionResult& kResult) = 0;
    // The attempt ends: the window's item is taken out, the running mark cleared and the window reset.
    virtual void EndFuseAttempt() = 0;
    // The item's new options reach the window: its icon and its held item take them, the icon list, the worn
    // equipment view (by the window's mode) and the quick slots are redrawn.
    virtual void ApplyToFuseWindow(const CAppItemBase& kItem) = 0;

    // --- The fusion extension window ---
    virtual void ClearExtensionRunning() = 0;
    // The window takes the item as its target again; the opening item's serial becomes 0xFFFF.
    virtual void SetExtensionTarget(CAppItemBase& kItem) = 0;
    // The window is reset and closed.
    virtual void CloseExtension() = 0;
};
