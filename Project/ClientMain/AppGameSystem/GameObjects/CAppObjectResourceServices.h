// CAppObjectResourceServices: what the factories, the actors, their buffs and skills, the hit shakes, the head displays
// and the world map ask of the game's resources: the actor resource data and its model clones, the ship model cache,
// the scene's shaders and render groups, the circle-shadow model, the data tables' skill, buff, item-action, hit-shake
// and skill-visual records, and the guild emblems. Every operation is pure: the client answers them with its resource
// link (CAppClientObjectResourceLinks), installed at start-up with the other object links; its start-up check names the
// topic when it is missing. While nothing is installed (the libraries' own tests, a tool)
// CAppObjectResourceServicesAbsent answers from the resource data manager and the ship model cache and finds no
// records. Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppSkillRow.h"
#include "NiRefPtr.h"
#include <cstdint>

class CAppActorModelInstance;
struct CAppHitShakeDefinition;
class CAppSkillVisualView;
class NiActorManager;
class NiAVObject;
class NiNode;
class NiTexture;
struct CAppBuffData;

class CAppObjectResourceServices
{
public:
    virtual ~CAppObjectResourceServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectResourceServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectResourceServices* pkServices);
    static bool IsInstalled();

    // The held resource data's clone of (type, record) with its animation manager, else the root the services'
    // CloneActorModel gives without animations; null when neither has one. The ship model cache's animation set of
    // (type, record), loading allowed. Both are the client's and the stand-in's answers.
    static CAppActorModelInstance* CloneHeldActorInstance(CAppObjectResourceServices& kServices, int32_t iType,
                                                          uint16_t usRecord);
    static NiRefPtr<NiActorManager> CloneCachedShipModel(int32_t iType, uint16_t usRecord);

    // Actor resource data of (type, record): found or loaded -> true.
    virtual bool FindOrLoadActorResource(int32_t iType, uint16_t usRecord) = 0;
    // A clone of the resource's model root for a new actor (null: the actor makes an empty one).
    virtual NiRefPtr<NiNode> CloneActorModel(int32_t iType, uint16_t usRecord) = 0;
    // A new actor's model: the held resource data's clone (its animation manager included), else the model root
    // CloneActorModel gives without animations; null when neither has one.
    virtual CAppActorModelInstance* CloneActorInstance(int32_t iType, uint16_t usRecord) = 0;
    // The current scene's shaders on the resource's model.
    virtual void ApplyModelShaders(int32_t iType, uint16_t usRecord) = 0;
    // The ship animation set of (type, record), loading allowed (the ship model cache's clone); null when there is
    // none.
    virtual NiRefPtr<NiActorManager> CreateShipModel(int32_t iType, uint16_t usRecord) = 0;
    // The circle-shadow model the shadow code loaded (the disc geometry each character carries a marked clone of);
    // null when there is none.
    virtual NiAVObject* GetCircleShadowModel() = 0;
    // A render group node of the current scene (0 ground, 1 building, 2 object, ...); null without a scene.
    virtual NiNode* GetSceneGroupNode(int32_t iGroup) = 0;
    // The skill-action row of (act kind, skill code); null when the tables have none.
    virtual const CAppSkillRow* FindSkillRow(int32_t iActKind, int32_t iSkillCode) = 0;
    // The item-action record of (act kind, index): its four effect entries of a 32-byte effect file name and a
    // 12-byte node name. False without a record.
    virtual bool GetItemActionEffects(int32_t iActKind, uint16_t usIndex, char (*paacFiles)[33],
                                      char (*paacNodes)[13]) = 0;
    // The skill-action data of a buff (or, with bCondition, of a condition) of (act type, index); false without
    // a record.
    virtual bool FindBuffData(int32_t iActType, uint16_t usIndex, bool bCondition, CAppBuffData& kOut) = 0;
    // The damage table's hit shake of the key; false (the definition left as it is) without one.
    virtual bool FindHitShake(const char* pcKey, CAppHitShakeDefinition& kOut) = 0;
    // The skill visual table's entry of a skill code; null without one.
    virtual const CAppSkillVisualView* FindSkillVisual(const char* pcCode) = 0;
    // Emblem index 0-511 of an emblem key, -1 for none, and the emblem's picture.
    virtual int32_t GetEmblemIndex(uint32_t uiKey) = 0;
    virtual NiTexture* GetEmblemTexture(int32_t iIndex) = 0;
};

// The stand-in while nothing is installed: every resource found, models from the resource data manager (no other
// clone), ships from the ship model cache, no shaders, groups, shadow model, records or emblems. Tests derive their
// resource answers from it.
class CAppObjectResourceServicesAbsent : public CAppObjectResourceServices
{
public:
    bool FindOrLoadActorResource(int32_t, uint16_t) override { return true; }
    NiRefPtr<NiNode> CloneActorModel(int32_t iType, uint16_t usRecord) override;
    CAppActorModelInstance* CloneActorInstance(int32_t iType, uint16_t usRecord) override;
    void ApplyModelShaders(int32_t, uint16_t) override {}
    NiRefPtr<NiActorManager> CreateShipModel(int32_t iType, uint16_t usRecord) override;
    NiAVObject* GetCircleShadowModel() override { return nullptr; }
    NiNode* GetSceneGroupNode(int32_t) override { return nullptr; }
    const CAppSkillRow* FindSkillRow(int32_t, int32_t) override { return nullptr; }
    bool GetItemActionEffects(int32_t, uint16_t, char (*)[33], char (*)[13]) override { return false; }
    bool FindBuffData(int32_t, uint16_t, bool, CAppBuffData&) override { return false; }
    bool FindHitShake(const char*, CAppHitShakeDefinition&) override { return false; }
    const CAppSkillVisualView* FindSkillVisual(const char*) override { return nullptr; }
    int32_t GetEmblemIndex(uint32_t) override { return -1; }
    NiTexture* GetEmblemTexture(int32_t) override { return nullptr; }
};
