// CAppPartyNetServices: what the party system asks of the client beyond its own state and the game messages: the
// request notice that carries an invitation to the player, the loot window of a dice roll, item names, the
// game options it obeys and the tutorial's join-party event. Every operation is answered by the client's party link (Links/); tests
// install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>

// A party request as it arrived (11, 11 or 62): kind 1 an invitation to make a party, kind 0 to join one.
struct CAppPartyRequest
{
    std::int32_t m_iKind = 0;
    std::uint32_t m_uiA = 0;
    std::uint32_t m_uiB = 0;
    std::string m_kName;
    std::uint8_t m_ucValue = 0;
    float m_fSeconds = 0.0f;
    std::uint32_t m_uiShownA = 0;
    std::uint32_t m_uiShownB = 0;
    std::uint8_t m_ucFlagA = 0;
    std::uint8_t m_ucFlagB = 0;
};

class CAppPartyNetServices
{
public:
    virtual ~CAppPartyNetServices() = default;

    // The installed services, or null before the client installs them.
    static CAppPartyNetServices* Get();
    static void Set(CAppPartyNetServices* pkServices);

    // A request notice with the kind's answer commands and text ("PARTY_ASKPARTYJOIN" / "PARTY_ASKPARTYINVITE").
    virtual void OpenRequestNotice(const CAppPartyRequest& kRequest) = 0;
    // The loot window "UID_PARTY_LOOT_VIEW" with the roll's record (valid during the call); hidden again.
    virtual void OpenLootDice(const char* pcRecord, std::uint32_t uiSize) = 0;
    virtual void HideLootDice() = 0;
    // The item table's name of an item code; empty for an unknown code.
    virtual std::string GetItemNameByCode(const char* pcCode) = 0;
    // The item table's name of an item by its kind and table index; empty for an unknown item.
    virtual std::string GetItemName(std::uint8_t ucKind, std::uint16_t usIndex) = 0;
    // The game options that refuse party requests and that show what party members pick up.
    virtual bool IsPartyRefused() = 0;
    virtual bool IsPickUpShown() = 0;
    // The tutorial's community event of joining a party.
    virtual void OnJoinedParty() = 0;
};
