// CAppPCTradeServices: what the player trade asks of the client: the game messages and boxes, the target and
// other players with their distance, the states that forbid a trade (NPC dialog, fishing, the fusion windows),
// the refuse list, money, item names, the inventory's trade service (flag 1 and the bag-slot locks), the trade
// window that shows the system's state, and the requests of family 10. Answered by the client's trade link
// (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A world object the trade looks at: the target or the partner.
struct CAppTradeObject
{
    std::uint32_t m_uiSecondID = 0;
    std::uint32_t m_uiObjectID = 0;
    std::string m_kName;
    bool m_bPlayer = false; // a player character
    bool m_bShip = false;   // a player's ship
    bool m_bDead = false;
    float m_fDistance = 0.0f; // from the avatar
};

class CAppPCTradeServices
{
public:
    virtual ~CAppPCTradeServices() = default;

    static CAppPCTradeServices* Get();
    static void Set(CAppPCTradeServices* pkServices);

    // A game message by string-table key with its arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // A box with a blank title and an OK button, 100 px from the top, not modal.
    virtual void ShowResultBox(const char* pcKey) = 0;
    // The box "ITEMDATE_WARNNING" whose OK runs "CID_TRADECONFIRMITEMDATE".
    virtual void ShowExpiryQuestion() = 0;
    // The amount dialog for gelt ("GELTRECORD_MSG1", OK "CID_TRADESENDUPMONEY").
    virtual void OpenGeltInput() = 0;

    virtual bool IsNpcDialogOpen() = 0;
    virtual void CloseNpcDialog() = 0;
    // The fishing line is in the water.
    virtual bool IsFishing() = 0;
    // Closes an open fuse option or fusion extension window; true when one was open.
    virtual bool CloseFusionWindows() = 0;
    // 0 land, 2 sea, others.
    virtual std::int32_t GetWorldType() = 0;
    // The current target; false without one.
    virtual bool GetTarget(CAppTradeObject& kTarget) = 0;
    // A player or player's ship by object id (never the avatar); false when the world does not hold it or the
    // avatar is missing.
    virtual bool FindPlayer(std::uint32_t uiObjectID, CAppTradeObject& kObject) = 0;
    virtual bool IsRefused(const std::string& kName) = 0;
    virtual double GetMoney() = 0;
    virtual std::uint32_t GetOwnObjectID() = 0;
    // Seconds since 1970 (UTC).
    virtual std::int64_t GetNow() = 0;
    virtual std::string GetItemName(std::int32_t iType, std::int32_t iIndex) = 0;

    // The inventory's trade service: flag 1 set (the bag stands beside the trade window) or cleared (put back).
    virtual void SetTradeService(bool bOn) = 0;
    virtual void LockBagItem(std::uint16_t usSerial, bool bLock) = 0;
    // The trade window shown or hidden; Refresh shows the system's current halves, gelt and marks.
    virtual void ShowTradeWindow(bool bShown) = 0;
    virtual void RefreshTradeWindow() = 0;

    // Family 10: 100, 103, 120, 123, 126, 140, 150, 161.
    virtual void SendRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID) = 0;
    virtual void SendAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucAnswer) = 0;
    virtual void SendAddItem(std::uint16_t usSerial, std::uint8_t ucType, std::uint16_t usIndex,
                             std::uint16_t usAmount) = 0;
    virtual void SendRemoveItem(std::uint16_t usSerial) = 0;
    virtual void SendGelt(double dAmount) = 0;
    virtual void SendConfirm() = 0;
    virtual void SendLock(std::uint8_t ucLock) = 0;
    virtual void SendCancel() = 0;
};
