// CAppPCTradeSystem: the trade between two players. The player asks the current target (AskTrade) or answers a
// request that the request notices opened (state 2); the server opens the window on both sides; each side puts
// items (21 cells a side) and gelt on its half, locks it and confirms; the server carries the exchange out and
// reports the result. Every step goes through the server: the system keeps what the server reported for both
// halves and the window shows it (CAppPCTradeServices::RefreshTradeWindow).
//
// States: 0 no trade, 1 own request sent, 2 a received request is being answered, 3 trading (window open), 4 own
// confirmation sent. Other systems refuse their own actions while the state is not 0.
//
// An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"

class CAppTradeItem;
struct CAppTradeObject;

class CAppPCTradeSystem : public AppSingletonBase<CAppPCTradeSystem>
{
public:
    static constexpr std::int32_t CELL_COUNT = 21;
    static constexpr float ASK_RANGE = 500.0f;
    static constexpr float ASK_RANGE_SHIP = 1500.0f;
    static constexpr float CANCEL_RANGE = 1000.0f;
    static constexpr float CANCEL_RANGE_SHIP = 3000.0f;
    static constexpr double MAX_GELT = 2000000000.0;

    enum Side : std::int32_t
    {
        eOwn = 0,
        ePartner = 1
    };

    static CAppPCTradeSystem* GetInstance();

    CAppPCTradeSystem();
    ~CAppPCTradeSystem() override;

    std::int32_t GetTradeState() const { return m_iTradeState; }
    void SetTradeState(std::int32_t iState) { m_iTradeState = iState; }
    // Log-out: no trade (nothing else changes).
    void Reset() { m_iTradeState = 0; }
    // The game's layouts are loaded: the window shows no locks, no confirmation and a disabled confirm button.
    void BindUI();

    // Asks the current target; a refusal reports its key and leaves the state.
    void AskTrade();
    void SetPartner(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName);
    // The answer to a received request: 0 accept, 1 refuse (10, 103 with the partner's ids).
    void AnswerRequest(std::uint8_t ucAnswer);
    // Offers an inventory item (10, 120); nothing changes until the server reports it.
    void AddTradeItem(std::uint16_t usSerial, std::int32_t iType, std::int32_t iIndex, std::uint16_t usAmount);
    // Takes back the own item of a cell (10, 123); an empty cell does nothing.
    void RemoveTradeItem(std::int32_t iSlot);
    void OpenGeltInput();
    // Offers gelt: unlocks the own half first, then refuses more than the money ("GELTOVER_MSG1", the input
    // opens again) or than 2,000,000,000 ("MAXIMUMGELT_MSG1"). False when nothing was sent.
    bool SendGelt(double dAmount);
    // The amount dialog's text: digits only; any other text is refused before the limits (the input opens again).
    bool SendGeltText(const char* pcText);
    static bool ParseGelt(const char* pcText, double& dAmount);
    void ToggleLock();
    // Asks first when a partner's item has an expiry time; else ConfirmNow.
    void Confirm();
    // In state 3 with the own half locked: (10, 140) and state 4.
    void ConfirmNow();
    // (10, 161) in any state but 0; the state changes with the server's answer.
    void CancelTrade();
    // Per frame: in state 3 a partner that is gone or 1000 units away (3000 for a ship) cancels the trade.
    void UpdateRange();

    // Server answers (family 10).
    void OnRequestSent(std::uint32_t uiObjectID);
    void OnRequestReceived(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName,
                           float fSeconds);
    void OnOwnAnswerResult(std::uint32_t uiObjectID, std::uint8_t ucAnswer);
    void OnPartnerAnswer(std::uint32_t uiObjectID, std::uint8_t ucAnswer);
    void OpenTrade(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName);
    void OnItemAdded(std::uint32_t uiOwnerID, const CAppTradeItem& kItem);
    void OnItemRemoved(std::uint32_t uiOwnerID, std::uint16_t usSerial);
    void OnOwnGelt(double dAmount);
    void OnPartnerGelt(double dAmount);
    void OnConfirmed(std::uint32_t uiObjectID);
    void OnLockChanged(std::uint32_t uiObjectID, bool bLocked);
    void OnTradeResult(std::int32_t iResult, std::uint32_t uiObjectID);
    void OnTradeCancelled(std::uint8_t ucFlag);
    // Every own bag slot unlocked, the inventory put back, the window hidden; the items stay until the next
    // window empties them.
    void CloseTradeWindow();

    // What the window shows.
    std::uint32_t GetPartnerSecondID() const { return m_uiPartnerSecondID; }
    std::uint32_t GetPartnerObjectID() const { return m_uiPartnerObjectID; }
    const std::string& GetPartnerName() const { return m_kPartnerName; }
    const std::vector<std::unique_ptr<CAppTradeItem>>& GetItems(Side eSide) const { return m_akItems[eSide]; }
    // The item in a cell (the first 21 items of the half), or null.
    const CAppTradeItem* GetCell(Side eSide, std::int32_t iCell) const;
    const std::string& GetGeltText(Side eSide) const { return m_akGelt[eSide]; }
    bool IsLocked(Side eSide) const { return m_abLocked[eSide]; }
    bool IsConfirmed(Side eSide) const { return m_abConfirmed[eSide]; }
    bool IsConfirmEnabled() const { return m_bConfirmEnabled; }
    // The lock and gelt buttons (disabled once a side confirmed).
    bool AreEditButtonsEnabled() const { return m_bEditEnabled; }
    bool IsWindowOpen() const { return m_bWindowOpen; }

private:
    // The key of the refusal of a partner, or null when it may be asked.
    const char* ValidatePartner(const CAppTradeObject& kObject) const;
    void OpenTradeWindow();
    void Refresh();
    void UpdateConfirmButton();
    void ShowGelt(Side eSide, double dAmount);

    std::int32_t m_iTradeState = 0;
    std::uint32_t m_uiPartnerSecondID = 0xFFFFFFFFu;
    std::uint32_t m_uiPartnerObjectID = 0xFFFFFFFFu;
    std::string m_kPartnerName;
    std::vector<std::unique_ptr<CAppTradeItem>> m_akItems[2];
    std::string m_akGelt[2];
    bool m_abLocked[2] = {};
    bool m_abConfirmed[2] = {};
    bool m_bConfirmEnabled = false;
    bool m_bEditEnabled = true;
    bool m_bWindowOpen = false;
};
