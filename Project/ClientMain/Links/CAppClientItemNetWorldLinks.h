// CAppClientItemNetWorldLinks: the client's answers to CAppItemNetWorldServices: what world objects keep and show:
// titles, equipment taken off, other players' full information and object effects; the objects' values, part lists,
// looks and potion effect are not built yet and answer through the list of unanswered services. Installed with the
// other item links (CAppClientItemNetLinks::Install) while the game's singletons exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetWorldLinks final : public CAppItemNetWorldServices
{
public:
    // An equipment part taken off a player character (CmdRemoveItem): the own at once, another's on the low lane.
    void RemoveEquipItem(std::uint32_t uiObjectID, std::uint8_t ucValue, bool bOwn) override;
    // The local player's value goes to the HUD (for the next avatar) and to the avatar; another actor takes it.
    void SetObjectTitle(std::uint32_t uiObjectID, std::uint32_t uiValue, bool bOwn) override;
    // Another player's full information (never the local player's) goes to the loader threads' low lane as a
    // CmdRecvPlayerAllInfoResult; a record too short for it posts nothing.
    void PlayerAllInfo(const char* pcRecord, std::uint32_t uiSize) override;
    void PlayObjectEffect(std::uint32_t uiObjectID, const char* pcFile) override;
    void SetObjectLevel(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint8_t ucLevel) override;
    void SetPetActorValue(std::uint32_t uiObjectID, std::uint32_t uiValue) override;
    void SetActorEquipValue(std::uint32_t uiObjectID, std::int16_t sValue) override;
    void SetActorClassValues(std::uint32_t uiObjectID, const std::uint8_t (&aucValues)[4]) override;
    void SetShipNameValue(std::uint32_t uiShipID, const char* pcName, std::uint32_t uiValue) override;
    void SetGroundObjectValue(std::uint32_t uiObjectID, std::uint32_t uiValue) override;
    bool RecordActorPart(std::uint32_t uiObjectID, std::uint32_t uiPart, std::uint8_t ucValue) override;
    void SetLinkAppearance(std::uint32_t uiObjectID, std::uint32_t uiValue) override;
    void RefreshEquipAppearance(std::uint32_t uiObjectID) override;
    void PlayPotionEffect(std::uint32_t uiObjectID) override;
};
