// CAppPetWindowServices: what the pet system asks of the client to show the pet window and mini view and to
// follow the pet's level-up: bars, state images and controls by UID name, the pet level table, the level-up's
// sound, effect and the pet actor's values. Every operation is pure: the client answers them with its pet window
// link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppPetWindowServices
{
public:
    virtual ~CAppPetWindowServices() = default;

    // A bar's range 0 to the maximum and its value.
    virtual void SetBar(const char* pcBar, float fMaximum, float fValue) = 0;
    // A state image's state; a control shown or hidden.
    virtual void SetControlState(const char* pcName, std::int32_t iState) = 0;
    virtual void ShowControl(const char* pcName, bool bShow) = 0;
    // A control drawn at that alpha (1 opaque).
    virtual void SetControlAlpha(const char* pcName, float fAlpha) = 0;
    // The two icon lists (the registry's data items of those names, made with uiSlots entries when missing) rebuilt
    // from the buffs and debuffs of the world object of that id (its ship groups at sea); an object without buffs,
    // or none, leaves them empty.
    virtual void FillBuffIcons(std::uint32_t uiObjectID, const char* pcBuffList, const char* pcDebuffList,
                               std::uint32_t uiSlots) = 0;
    // The equipped pet item's face: the pet image folder and the model name of its resource row; 1 found, 0 the
    // pet's row has no resource row, -1 no pet item or row.
    virtual std::int32_t GetPetFace(std::string& kFolder, std::string& kFace) = 0;
    // An image control shows the picture file ("" empties it); false when the control or the file is missing.
    virtual bool SetControlImage(const char* pcName, const char* pcFile) = 0;
    virtual void ShowErrorBox(const char* pcText, const char* pcCaption) = 0;
    // The experience total of the pet level (0 for level 0 or a level the table lacks).
    virtual double GetPetLevelExp(std::int32_t iLevel) = 0;
    // The level-up's event sound, the effect on the pet actor and the actor's new values.
    virtual void PlayEventSound(const char* pcName) = 0;
    virtual void AttachPetEffect(std::uint32_t uiPetID, const char* pcFile) = 0;
    virtual void SetPetActorValues(std::uint32_t uiPetID, std::int32_t iMaxHP, std::int32_t iHP, std::int32_t iMaxMP,
                                   std::int32_t iMP) = 0;
    // The pet record of the pet item at that slot of a bank storage (0 personal, 1 shared) replaced and its slot
    // shown again; false when the slot holds no pet item.
    virtual bool ReplaceBankPetRecord(std::int32_t iStorage, std::uint16_t usSlot, const std::uint8_t* pucRecord) = 0;
    // The pet actor's name and its head text (white) after a rename; the target panel shows it when the pet is the
    // current target.
    virtual void RenamePetActor(std::uint32_t uiPetID, const char* pcName) = 0;
    // The pet record (CAppPetRecord::SIZE bytes) of the bag's pet item with that serial replaced; false when the
    // serial names no pet item.
    virtual bool ReplacePetItemRecord(std::uint16_t usSerial, const std::uint8_t* pucRecord) = 0;
};
