// CAppItemNetWorldServices: what the parameter, item, ground item, item use and item link families ask of what world
// objects keep and show: levels, titles, values, parts, looks and effects. Every operation is pure: the client answers
// them with its item link of this topic (Links/CAppClientItemNetWorldLinks), installed with the other item links at
// start-up; its start-up check names the topic when it is missing (GetMissingItemNetServices). While nothing is
// installed (a library's own test, a tool) a neutral stand-in answers and says so once in the debug log; tests derive
// their doubles from CAppItemNetWorldServicesStub of the network test support. Main thread: handlers run inside the
// network manager's update.
#pragma once

#include <cstdint>

class CAppItemNetWorldServices
{
public:
    virtual ~CAppItemNetWorldServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetWorldServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetWorldServices* pkServices);
    static bool IsInstalled();

    // An object's land (kind 0) or sea (kind 1) level.
    virtual void SetObjectLevel(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint8_t ucLevel) = 0;
    // The parameter family's value of an object (subtype 180): the local player's is kept for its next avatar.
    virtual void SetObjectTitle(std::uint32_t uiObjectID, std::uint32_t uiValue, bool bOwn) = 0;
    virtual void SetPetActorValue(std::uint32_t uiObjectID, std::uint32_t uiValue) = 0;
    // The HP-change potion effect of cause 2 on a callback actor.
    virtual void PlayPotionEffect(std::uint32_t uiObjectID) = 0;
    // Player and ship looks: the value an equip change gives the actor, an equipment slot taken off, a part
    // recorded in the actor's part list (false: refused), a player's full appearance record, a ship's name and
    // value.
    virtual void SetActorEquipValue(std::uint32_t uiObjectID, std::int16_t sValue) = 0;
    virtual void RemoveEquipItem(std::uint32_t uiObjectID, std::uint8_t ucValue, bool bOwn) = 0;
    virtual bool RecordActorPart(std::uint32_t uiObjectID, std::uint32_t uiPart, std::uint8_t ucValue) = 0;
    // The equipment appearance hands a linked appearance value to the player actor.
    virtual void SetLinkAppearance(std::uint32_t uiObjectID, std::uint32_t uiValue) = 0;
    virtual void PlayerAllInfo(const char* pcRecord, std::uint32_t uiSize) = 0;
    virtual void SetShipNameValue(std::uint32_t uiShipID, const char* pcName, std::uint32_t uiValue) = 0;
    // Item use: a user actor's four class values (in the order the class word's bytes 2, 0, 3, 1 give them), an
    // effect started on an object, its equipment appearance refreshed.
    virtual void SetActorClassValues(std::uint32_t uiObjectID, const std::uint8_t (&aucValues)[4]) = 0;
    virtual void PlayObjectEffect(std::uint32_t uiObjectID, const char* pcFile) = 0;
    virtual void RefreshEquipAppearance(std::uint32_t uiObjectID) = 0;
    // A ground object's value.
    virtual void SetGroundObjectValue(std::uint32_t uiObjectID, std::uint32_t uiValue) = 0;
};
