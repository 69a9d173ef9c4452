// CAppObjectServices: what the world-object code asks of game systems that other parts of the client build (the
// target panel, radar, looting, fishing, pet, quest, party, guild and guild-war systems, the game options, the
// actor resource data and ship model caches, the scene's shaders, the effect manager, the ship protocol, the main
// HUD, the skill window, the input controller and the stage). One small interface with neutral answers: nothing
// targeted, nothing lootable, no party, every name option on, the head display's own distance, resource data
// present with an empty model, no ship model, requests not sent.
//
// The systems install their implementation with SetObjectServices (tests install recording fakes); the object
// code reaches them through GetObjectServices, which never returns null. The installed object is not owned.
// Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>

#include "NiRefPtr.h"

class CAppNPCActor;
class CAppObjectBase;
class NiNode;
class NiTexture;

class CAppObjectServices
{
public:
    virtual ~CAppObjectServices();

    // Target panel.
    virtual uint32_t GetTargetId() { return 0xFFFFFFFFu; }
    virtual CAppObjectBase* GetTargetObject() { return nullptr; }
    virtual void ClearTarget() {}
    virtual void ReleaseTarget() {}
    // Radar.
    virtual void RadarAddObject(CAppObjectBase* /*pkObject*/, bool /*bA*/, bool /*bB*/) {}
    virtual void RadarRemoveObject(uint32_t /*uiObjectID*/) {}
    // Looting.
    virtual bool IsLootableByMe(CAppObjectBase* /*pkObject*/) { return false; }
    virtual bool IsLootSource(uint32_t /*uiObjectID*/) { return false; }
    virtual void CloseLooting() {}
    virtual void OnObjectDied(CAppObjectBase* /*pkObject*/) {}
    // Fishing.
    virtual bool IsFishingActive() { return false; }
    virtual void RemoveFishingLine(uint32_t /*uiObjectID*/) {}
    virtual void RemoveFishingFloat(uint32_t /*uiObjectID*/) {}
    // Pets.
    virtual uint32_t GetMyPetId() { return 0xFFFFFFFFu; }
    virtual void OnOwnPetAppeared() {}
    virtual void OnOwnPetDied() {}
    // Quests and guild war.
    virtual void RegisterMerchantNpc(uint32_t /*uiObjectID*/) {}
    virtual void RegisterGuardNpc(uint32_t /*uiObjectID*/) {}
    virtual void RefreshNpcMarks() {}
    virtual void SetupGuildWarNpc(CAppNPCActor* /*pkNpc*/) {}
    // Party and guild.
    virtual bool PartyHasMembers() { return false; }
    // Emblem index 0-511 of an emblem key, -1 for none.
    virtual int32_t GetEmblemIndex(uint32_t /*uiKey*/) { return -1; }
    virtual NiTexture* GetEmblemTexture(int32_t /*iIndex*/) { return nullptr; }
    // Game options.
    virtual float GetActorCullingDistance() { return 10000.0f; }
    // The name display items SHOWPLAYERNAME, SHOWGUILDNAME, SHOWNPCNAME, SHOWMONSTERNAME.
    virtual bool GetNameOption(const char* /*pcName*/) { return true; }
    // Actor resource data of (type, record): found or loaded -> true.
    virtual bool FindOrLoadActorResource(int32_t /*iType*/, uint16_t /*usRecord*/) { return true; }
    // A clone of the resource's model root for a new actor (null: the actor makes an empty one).
    virtual NiRefPtr<NiNode> CloneActorModel(int32_t iType, uint16_t usRecord);
    virtual void ApplyModelShaders(int32_t /*iType*/, uint16_t /*usRecord*/) {}
    // The ship model of (type, record), loading allowed; null when there is none.
    virtual NiRefPtr<NiNode> CreateShipModel(int32_t iType, uint16_t usRecord);
    // Effects.
    virtual void CreateEffectAt(const char* /*pcFile*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*iFlag*/) {}
    // Ship protocol: family 14 subtype 1 with one byte.
    virtual bool SendShipBattleMode(uint8_t /*ucMode*/) { return false; }
    // Main HUD: the copy of the local player's state flags.
    virtual void SetHudStateFlags(uint32_t /*uiFlags*/) {}
    // What the local player's death resets: the armed skill, the pet-skill selection, the click-move target, the
    // pending reserved target, the HUD toggle, the ship control and the cursor.
    virtual void OnAvatarDied() {}
    virtual void OnAvatarShipSunk() {}
    virtual void ClearPetSkillSelection() {}
    // The rebirth menu (shown on the local player's death, hidden on revival).
    virtual void ShowRebirthMenu(bool bShow);
    // The current stage has a state with this id.
    virtual bool StageHasState(int32_t /*iStateID*/) { return false; }
};

CAppObjectServices& GetObjectServices();
// Null restores the neutral services.
void SetObjectServices(CAppObjectServices* pkServices);
