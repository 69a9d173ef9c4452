// CAppEffectManager: every visual effect of the world that is not part of a model itself. An effect is a scene
// file of the effect folder addressed by its file name ("empty.nif" stands for no effect). Each file is read once
// into a model cache (keys upper-cased, so look-ups ignore letter case; cached models are only cloned, never
// shown); clones are shown under four roots the manager owns ("EffectRoot", "GroundEffectRoot",
// "ActorEffectRoot", "ActorNodeEffectRoot"), which share one fog property with fog off.
//
// Ownership: the effects in the manager's two lists (EffectRoot and ActorNodeEffectRoot) are the manager's; it
// destroys them when they end or are removed. Actor effects (CreateActorEffect) hang under ActorEffectRoot but
// belong to the caller, who ends them with RemoveActorEffect. Ground effects are plain clones under
// GroundEffectRoot that live until the ground effects are cleared.
//
// A singleton: the client creates it at start-up and deletes it at shut-down. Main thread only. Failures are
// results (null or false); only the font models' loading shows message boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppSingletonBase.h"
#include "NiAVObject.h"
#include "NiRefPtr.h"

class CAppEffectBase;
struct CAppCharacterResRecord;
class CAppEffectObject;
class CAppNodeEffect;
struct CAppGroundEffectEntry;
class NiAVObject;
class NiFogProperty;
class NiNode;
class NiRefCountedBase;
class NiSpatialTransform;
class NiVector3;

class CAppEffectManager : public AppSingletonBase<CAppEffectManager>
{
public:
    enum
    {
        DIGIT_SETS = 3,
        DIGIT_MODELS = 11, // 0-9 and '+'
        CAPTION_GROUPS = 3,
        DUMMY_COUNT = 4,
        FIRST_CAPTION = DIGIT_SETS * DIGIT_MODELS,        // 33
        FIRST_DUMMY = FIRST_CAPTION + CAPTION_GROUPS * 2, // 39
        FONT_MODEL_COUNT = FIRST_DUMMY + DUMMY_COUNT      // 43
    };

    static constexpr float VIEW_RADIUS = 100.0f;

    CAppEffectManager();
    ~CAppEffectManager() override;

    static CAppEffectManager* GetInstance();

    // The texture quality the models are loaded with (1: "Textures\", else "Textures_Low\" beside the model).
    static void SetTextureQuality(int32_t iQuality) { ms_iTextureQuality = iQuality; }

    // --- Placement and roots ---
    // Attaches EffectRoot, ActorEffectRoot and GroundEffectRoot under the node and updates it.
    void AttachToScene(NiNode* pkScene);
    void AttachNodeRootToScene(NiNode* pkNode);
    NiNode* GetEffectRoot() const { return m_spEffectRoot; }
    NiNode* GetGroundEffectRoot() const { return m_spGroundEffectRoot; }
    NiNode* GetActorEffectRoot() const { return m_spActorEffectRoot; }
    NiNode* GetActorNodeEffectRoot() const { return m_spActorNodeEffectRoot; }

    // --- Creating effects (names relative to the effect folder) ---
    // At a position; refused for "empty.nif", outside the view and for a missing model.
    CAppEffectObject* CreateEffectAt(const char* pcName, const NiVector3& kPosition, bool bLoop);
    // The same without the "empty.nif" and view tests.
    CAppEffectObject* CreateEffectAtAlways(const char* pcName, const NiVector3& kPosition, bool bLoop);
    // Placed by a transform; the clone carries the name, the effect's root stays unnamed.
    bool CreateEffectAtTransform(const char* pcName, const NiSpatialTransform* pkTransform, bool bLoop);
    // Following a node whose owner is checked on every update.
    CAppNodeEffect* CreateEffectOnNode(const char* pcName, NiAVObject* pkNode, bool bCheckOwner, uint32_t uiOwnerID,
                                       bool bLoop, bool bCopyRotation, bool bCopyScale);
    CAppNodeEffect* CreateEffectOnNodeUnowned(const char* pcName, NiAVObject* pkNode, bool bLoop);
    // Runs for a number of seconds at a transform.
    CAppEffectObject* CreateCountdownEffect(const char* pcName, const NiSpatialTransform* pkTransform, float fSeconds);
    // An actor's effect under ActorEffectRoot, owned and updated by the caller (RemoveActorEffect ends it).
    CAppNodeEffect* CreateActorEffect(const char* pcName, NiAVObject* pkNode, int32_t iUnused, bool bLoop,
                                      float fSpeed);

    // --- Damage numbers and captions ---
    bool LoadFontEffect();
    void ReleaseFontModels();
    // The digits and '+' of the text over the node, glyph set 0-2.
    bool ShowDamageNumber(int32_t iSet, const char* pcText, NiAVObject* pkNode, uint32_t uiOwnerID, bool bLoop,
                          float fScale, bool bCritical);
    // A caption over the node: group 0-2, status 0 critical or 1 miss.
    bool ShowFontEffect(int32_t iGroup, int32_t iStatus, NiAVObject* pkNode, uint32_t uiOwnerID, bool bLoop,
                        float fScale);
    NiAVObject* GetFontModel(uint32_t uiIndex) const;

    // --- Ground effects ---
    // Clears the ground effects and reads a map's file (pack form in pack mode, text form otherwise).
    bool LoadGroundEffects(const char* pcPath);
    bool LoadGroundEffectText(const char* pcPath);
    bool LoadGroundEffectPack(const char* pcPath);
    // Places the entries read from a text or pack-form buffer; the number placed.
    uint32_t PlaceGroundEffectText(const char* pcText, std::size_t uiLength);
    uint32_t PlaceGroundEffectPack(const char* pcText, std::size_t uiLength);
    void ClearGroundEffects();
    bool AddGroundEffect(const char* pcFile, const NiSpatialTransform* pkTransform, float fSpeed, float fStart);
    bool AddGroundEffectAt(const char* pcFile, const NiVector3* pkPosition, float fAngle, float fScale);
    void SetPackMode(int32_t iPackMode) { m_iPackMode = iPackMode; }

    // A projectile of an attack event: a clone of the named model, listed and started; null when the model cannot
    // be loaded (the event then applies the target's results at once).
    class CAppProjectileEffect* CreateProjectileEffect(const char* pcName, class CAppAttackEventQueue* pkQueue,
                                                       uint32_t uiAttackerID, int32_t iKey, int32_t iIndex,
                                                       uint8_t ucEffectFlag);
    // The visible shots of the ships' special weapons: a clone of the named model, listed (not started: the
    // weapon controller names the shot, gives it its results and sets it up); null for "empty.nif" or a missing
    // model.
    class CAppTorpedoShotEffect* CreateTorpedoEffect(const char* pcName, uint32_t uiOwnerID);
    class CAppCannonShellEffect* CreateYamatoEffect(const char* pcName, uint32_t uiOwnerID);
    class CAppMineThrowEffect* CreateMineEffect(const char* pcName, uint32_t uiOwnerID);

    // --- Effects built elsewhere ---
    // Attaches the effect's root under EffectRoot, lists the effect and starts it; null is ignored.
    void AddEffect(CAppEffectBase* pkEffect);
    void AddTracerEffect(CAppEffectBase* pkEffect);
    void AddNodeEffect(CAppEffectBase* pkEffect);
    // Attaches the root under ActorEffectRoot and starts it; the caller keeps the effect.
    void AttachActorEffect(CAppEffectBase* pkEffect);

    // --- Removal ---
    void RemoveEffect(CAppEffectBase* pkEffect);
    // Every listed effect whose root carries exactly this name.
    void RemoveEffectsByName(const char* pcName);
    // Every listed effect of this name that follows the node (the same mark on another node stays).
    void RemoveEffectsOnNode(const char* pcName, const NiAVObject* pkNode);
    // Every listed effect of this name that follows the node hidden or shown again (CAppEffectBase::SetHidden).
    void SetEffectsOnNodeHidden(const char* pcName, const NiAVObject* pkNode, bool bHidden);
    // Detaches and destroys a caller-owned actor effect (also one whose root RemoveAllEffects already detached).
    void RemoveActorEffect(CAppEffectBase* pkEffect);
    // Every listed effect and every child of EffectRoot, ActorEffectRoot and ActorNodeEffectRoot; the ground
    // effects and the model cache stay.
    void RemoveAllEffects();

    // Once a frame, right after the world objects: updates, ends and culls the listed effects and animates the
    // ground effects. Without a local avatar nothing is updated.
    void Update(float fTime, float fDeltaTime);

    // --- Tracer templates (names case-sensitive) ---
    NiRefCountedBase* FindTracerTemplate(const char* pcName) const;
    void AddTracerTemplate(const char* pcName, NiRefCountedBase* pkTemplate);

    // --- Preloading (while a world loads) ---
    // The land list (skills of act types 2 and 3, fixed names) and the sea list (act types 4 and 5, fixed names).
    void BuildPreloadLists();
    // The class list: the skill files of the class's base-class row, then the fixed land names.
    void RebuildClassList(int32_t iClassID);
    // Each load every listed name not cached yet; missing files are skipped.
    void PreloadLandEffects();
    void PreloadClassEffects();
    // The current ship's weapon effects join the sea list first.
    void PreloadShipEffects();
    void CollectShipEffectNames();
    // The weapon effects of a ship part's kind and size letters from "DevDataSetting.ini" into the sea list.
    void CollectShipWeaponEffectNames(char cKind, char cSize);
    // Drops every cached model that the land list does not name (letter case ignored).
    void PurgeModelCache();
    // The five effect files of a character resource record, loaded with their animation length and cached.
    void PreloadRecordEffects(const CAppCharacterResRecord* pkRecord);
    const std::vector<std::string>& GetLandPreloadList() const { return m_kLandList; }
    const std::vector<std::string>& GetSeaPreloadList() const { return m_kSeaList; }
    const std::vector<std::string>& GetClassPreloadList() const { return m_kClassList; }

    // --- Model cache ---
    NiRefPtr<NiAVObject> FindModel(const char* pcName) const;
    // The cached model of an effect file, loaded and cached on first request; null when it is missing.
    NiRefPtr<NiAVObject> GetCachedModel(const char* pcName) { return CachedModel(pcName, true, false, false); }
    void AddModel(const char* pcName, NiAVObject* pkModel);
    void ClearModelCache();
    std::size_t GetModelCount() const { return m_kModels.size(); }

    // The sphere around the point is in front of all six planes of the current view (six zero planes, without a
    // scene or camera, pass every point).
    static bool IsInView(const NiVector3& kPoint, float fRadius);
    // Reads the first top-level object of a scene file under the texture-folder lock; with bAnimLength its
    // controllers wait to be started (APP_INIT, inactive) and the "AnimLength" datum holds the longest end key.
    static NiRefPtr<NiAVObject> LoadEffectFile(const char* pcPath, bool bAnimLength);
    // A clone of a model as effects take them (names carried with the '%' append character).
    static NiRefPtr<NiAVObject> CloneModel(NiAVObject* pkModel);

    // Read-back of the lists.
    std::size_t GetEffectCount() const { return m_kEffects.size(); }
    CAppEffectBase* GetEffectAt(std::size_t uiIndex) const { return m_kEffects[uiIndex]; }
    std::size_t GetNodeEffectCount() const { return m_kNodeEffects.size(); }

private:
    // The cached or freshly loaded model of an effect file (with its effect data applied once), or null.
    NiRefPtr<NiAVObject> ObtainModel(const char* pcName, bool bActorEffect, bool bLoopOnFirstLoad);
    // The cached model of a file, else the file loaded and cached: as an effect (bEffect: with its animation
    // length and its effect data applied once) or as a ground effect (as the file has it); null when it is missing.
    NiRefPtr<NiAVObject> CachedModel(const char* pcName, bool bEffect, bool bActorEffect, bool bLoopOnFirstLoad);
    bool PlaceGroundEntry(const CAppGroundEffectEntry& kEntry);
    void PreloadList(const std::vector<std::string>& kList);
    static bool GetRotationUse(const char* pcName);
    void ListEffect(std::vector<CAppEffectBase*>& kList, NiNode* pkRoot, CAppEffectBase* pkEffect);
    // Detaches the root of the effect at a list slot, destroys the effect and empties the slot.
    void RemoveAt(std::vector<CAppEffectBase*>& kList, NiNode* pkRoot, std::size_t uiIndex);
    void UpdateList(std::vector<CAppEffectBase*>& kList, NiNode* pkRoot, float fTime, float fDeltaTime,
                    const NiVector3& kReference, float fCullDistance);
    static void Compact(std::vector<CAppEffectBase*>& kList);
    static void DetachAllChildren(NiNode* pkRoot);
    NiRefPtr<NiNode> MakeRoot(const char* pcName);

    static inline int32_t ms_iTextureQuality = 1;

    std::unordered_map<std::string, NiRefPtr<NiAVObject>> m_kModels;
    NiRefPtr<NiAVObject> m_aspFontModels[FONT_MODEL_COUNT];
    std::vector<CAppEffectBase*> m_kEffects;
    std::vector<CAppEffectBase*> m_kNodeEffects;
    NiRefPtr<NiFogProperty> m_spFog;
    NiRefPtr<NiNode> m_spEffectRoot;
    NiRefPtr<NiNode> m_spGroundEffectRoot;
    NiRefPtr<NiNode> m_spActorEffectRoot;
    NiRefPtr<NiNode> m_spActorNodeEffectRoot;
    std::unordered_map<std::string, NiRefPtr<NiRefCountedBase>> m_kTracerTemplates;
    std::vector<std::string> m_kLandList;
    std::vector<std::string> m_kSeaList;
    std::vector<std::string> m_kClassList;
    int32_t m_iPackMode = 0;
    bool m_bUpdating = false; // in the list pass of Update: removals leave empty slots
};
