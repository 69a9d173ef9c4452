// CAppClientObjectResourceLinks: the client's answers to what the factories, the actors, their buffs and skills, the
// hit shakes, the head displays and the world map ask of the game's resources (CAppObjectResourceServices): the
// actor resource data manager, the ship model cache, the data tables, the damage and skill visual tables and the
// guild system's emblems, the skill-action rows of the data tables, the current scene's shaders of a resource
// loaded while it is shown and its render group nodes. Installed with the other object links at start-up
// (CAppClientObjectLinks).
// Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppObjectResourceServices.h"

class CAppClientObjectResourceLinks : public CAppObjectResourceServices
{
public:
    // The actor resource data manager's entry, loaded when not held.
    bool FindOrLoadActorResource(int32_t iType, uint16_t usRecord) override;
    bool GetItemActionEffects(int32_t iActKind, uint16_t usIndex, char (*paacFiles)[33],
                              char (*paacNodes)[13]) override;
    // From the data tables' skill-action, skill-action buff and resource records.
    bool FindBuffData(int32_t iActType, uint16_t usIndex, bool bCondition, CAppBuffData& kOut) override;
    // The damage table's entry of the key.
    bool FindHitShake(const char* pcKey, CAppHitShakeDefinition& kOut) override;
    // The skill visual table's entry (null before the table exists).
    const CAppSkillVisualView* FindSkillVisual(const char* pcCode) override;
    // The guild system's emblem number of an emblem value (-1: none) and its 16 x 11 head picture.
    int32_t GetEmblemIndex(uint32_t uiKey) override;
    NiTexture* GetEmblemTexture(int32_t iIndex) override;
    // The resource data manager is the client's model source: no other clone; a new actor takes the held data's.
    NiRefPtr<NiNode> CloneActorModel(int32_t iType, uint16_t usRecord) override;
    CAppActorModelInstance* CloneActorInstance(int32_t iType, uint16_t usRecord) override;
    // The ship model cache's animation set.
    NiRefPtr<NiActorManager> CreateShipModel(int32_t iType, uint16_t usRecord) override;
    // Not built yet.
    void ApplyModelShaders(int32_t iType, uint16_t usRecord) override;
    NiAVObject* GetCircleShadowModel() override;
    NiNode* GetSceneGroupNode(int32_t iGroup) override;
    const CAppSkillRow* FindSkillRow(int32_t iActKind, int32_t iSkillCode) override;
};

// The skill-action row of (act kind, index) as the actors read it, from the data tables' skill-action record: its
// code, cast range, target kind, target letters, auto-attack flag, attack motions (hits of one use), motion time and
// the first two instant effect codes; null without the record. The view lives for the run.
const CAppSkillRow* FindClientSkillRow(int32_t iActKind, int32_t iSkill);
