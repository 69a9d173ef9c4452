// CAppItemSkillServicesStub: every CAppItemSkillServices operation answered neutrally, for the doubles of tests, fuzz
// targets and tools that answer or record only some of them. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppItemSkillServices.h"

// Answers each query with a constant and ignores each command, so code that calls the services
// runs through without a game behind it. It holds no state and does not register itself; a derived
// double has to do that. The defaults describe a player on land with no items, skills, pet or
// party, for whom the usage and quest checks pass.
class CAppItemSkillServicesStub : public CAppItemSkillServices
{
public:
    int32_t GetBagTotal(int32_t, uint16_t) override { return 0; }
    CAppItemBase* FindFirstBagStack(int32_t, uint16_t) override { return nullptr; }
    void RemoveLinkFromBagStacks(CAppLinkObjectBase*, int32_t, uint16_t) override {}
    void SetInventoryBusy(bool) override {}
    CAppSkillObjectBase* FindLearntSkill(const char*) override { return nullptr; }
    CAppSkillObjectBase* GetPetSkill(uint16_t) override { return nullptr; }
    void SetSkillCasting(bool) override {}
    bool CanUseItem(const CAppItemBase*) override { return true; }
    // Text answers are empty strings rather than null, so callers may read them without a check.
    const char* GetPlayerName() override { return ""; }
    int32_t GetAvatarLevel(int32_t) override { return 0; }
    // Exactly one of the four world queries is true; a double that moves the player to sea has to
    // override this one as well as IsSeaWorld.
    bool IsLandWorld() override { return true; }
    bool IsSeaWorld() override { return false; }
    bool IsPortWorld() override { return false; }
    bool IsDockWorld() override { return false; }
    const char* GetCurrentMapCode() override { return ""; }
    int32_t GetCurrentMapKind() override { return -1; }
    int32_t GetAreaType() override { return 0; }
    bool CheckQuestLevel(const char*, int32_t, int32_t) override { return true; }
    // Returns false without writing the output, so the caller's variable keeps its value.
    bool GetSummonedPetSkill(int32_t, uint16_t&) override { return false; }
    bool IsPartyMember(const CAppObjectBase*) override { return false; }
    bool IsMyPet(const CAppObjectBase*) override { return false; }
    float GetGroundHeight(float, float) override { return 0.0f; }
    void ShowMessage(const char*) override {}
    void SetGuildWarScores(int32_t, int32_t) override {}
    int32_t GetGuildWarSide() override { return -1; }
    void ShowGuildWarResult(int32_t, const char*, const char*, int32_t, int32_t, const CAppGuildWarResultEntry*,
                            int32_t, const CAppGuildWarResultEntry*, int32_t, const CAppGuildWarResultEntry*) override
    {
    }
    void OnLootObjectDied(CAppObjectBase*) override {}
    void SendActRequest(int32_t, const CAppActRequest&) override {}
    void SendWeaponSet(uint8_t) override {}
    void SendSitState(uint8_t) override {}
    void SendMove(const float*) override {}
    void SendKeyMove(const NiVector3&, const NiVector3&, int8_t, int32_t, int32_t) override {}
    void SendStopPosition(const NiVector3&) override {}
};
