// CAppPetSystem: the player's own pet. This client keeps which world object is the summoned pet (its object id, -1
// when none, its pet table code and the name the player gave it) and fills the pet window's name and kind texts,
// the data items "DID_PET_NAME" (the given name, or the pet's table name when none was given) and "DID_PET_CLASS"
// (the table name). The pet requests, the record, the stats and the rest of the pet window come with the pet
// protocol.
//
// An AppSingletonBase singleton created by the client's start-up (or on first use); its data items live as long
// as it does. Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"

class CAppPetSystem : public AppSingletonBase<CAppPetSystem>
{
public:
    static constexpr std::uint32_t NO_PET = 0xFFFFFFFFu;
    static constexpr std::uint16_t NO_CODE = 0xFFFFu;
    static constexpr const char* NAME_ITEM = "DID_PET_NAME";
    static constexpr const char* CLASS_ITEM = "DID_PET_CLASS";

    static CAppPetSystem* GetInstance();
    ~CAppPetSystem() override;

    // The summoned pet: its world object id, its row of the pet table and the name the player gave it (empty or
    // null: none).
    void SetPet(std::uint32_t uiObjectID, std::uint16_t usCode, const char* pcGivenName);
    void ClearPet();
    std::uint32_t GetPetID() const { return m_uiPetID; }
    std::uint16_t GetPetCode() const { return m_usPetCode; }

    // The pet window's name text: the given name, else the pet's table name ("" without a pet).
    void UpdatePetNameUI();
    // The pet window's kind text: the pet's table name ("" without a pet).
    void UpdatePetKindUI();

private:
    CAppPetSystem();
    const char* TableName() const;

    std::uint32_t m_uiPetID = NO_PET;
    std::uint16_t m_usPetCode = NO_CODE;
    std::string m_kGivenName;
};
