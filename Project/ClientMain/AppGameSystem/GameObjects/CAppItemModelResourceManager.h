// CAppItemModelResourceManager: the character body parts, equipment models and ground-item models, each scene file
// loaded once and kept as a prototype; callers receive clones.
//
// Body parts (hair and face numbers 0-5, one upper body, lower body, gloves and shoes) of every root class and sex
// are read when the cache is made and never later. Equipment models load on first request, filed under the
// wearer's root class, or under model group 5 for the class-free kinds (knife, gun, magic ball, shield, fishing
// rod); ground models load on first request and only while a scene exists. The default and money ground models
// load on first use. Loads hold the engine's texture-path lock with the model's one texture folder.
//
// An AppSingletonBase singleton created on first use; nothing is evicted before Clear or destruction. Main thread,
// or a loader thread under the global lock.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <map>
#include <string>

class CAppSceneBase;
class NiAVObject;

class CAppItemModelResourceManager : public AppSingletonBase<CAppItemModelResourceManager>
{
public:
    static constexpr int32_t MODEL_GROUPS = 6;
    static constexpr int32_t SEXES = 3;
    static constexpr int32_t ITEM_KINDS = 48;
    static constexpr int32_t BODY_PARTS = 6;
    static constexpr int32_t SHARED_GROUP = 5;

    enum eBodyPart
    {
        PART_HAIR,
        PART_FACE,
        PART_UPPER,
        PART_LOWER,
        PART_GLOVES,
        PART_SHOES
    };

    static CAppItemModelResourceManager* GetInstance();
    ~CAppItemModelResourceManager() override;

    // A clone of the item's model for a wearer of the class and sex, loading it on first request; null when the
    // record or file is missing, or the class, sex or kind lies outside the cache.
    NiRefPtr<NiAVObject> GetEquipModel(int32_t iClassID, int32_t iSex, int32_t iItemKind, uint16_t usItemIndex);
    // A clone of a preloaded body part; null for anything not preloaded (never loads).
    NiRefPtr<NiAVObject> GetBodyPartModel(int32_t iClassID, int32_t iSex, int32_t iPart, uint16_t usNumber);
    // Money: the money model. Else the item's ground model (loaded while a scene exists), or the default model.
    NiRefPtr<NiAVObject> GetGroundItemModel(bool bMoney, int32_t iItemKind, uint16_t usItemIndex);
    NiRefPtr<NiAVObject> GetDefaultGroundModel();

    // Reads "ground\g_default.nif" and "ground\g_money.nif" of the item folder into the two defaults (a missing
    // file leaves its default null) and gives both to the current scene's shader set-up; always true.
    bool LoadGroundDefaults();
    bool LoadBodyPart(int32_t iClassID, int32_t iSex, int32_t iPart, uint16_t usNumber);
    bool LoadGroundItemModel(int32_t iItemKind, uint16_t usItemIndex);

    void ApplySceneShaders(CAppSceneBase* pkScene);
    void RestoreSceneShaders(CAppSceneBase* pkScene);
    // Releases every prototype and both defaults.
    void Clear();

    // The model group of an item kind worn by a class: 5 for the class-free kinds, else the root class; -1 for a
    // class outside the class table.
    static int32_t GetModelGroup(int32_t iClassID, int32_t iItemKind);
    // The body-part file of (class, sex, part, number) in the item folder; empty outside the tables.
    static std::string GetBodyPartPath(int32_t iClassID, int32_t iSex, int32_t iPart, uint16_t usNumber);

    // Prototype read-back (tests and tools): null when not cached.
    NiAVObject* FindEquipPrototype(int32_t iGroup, int32_t iSex, int32_t iItemKind, uint16_t usItemIndex) const;
    NiAVObject* FindBodyPartPrototype(int32_t iRootClass, int32_t iSex, int32_t iPart, uint16_t usNumber) const;

private:
    using ModelMap = std::map<uint16_t, NiRefPtr<NiAVObject>>;

    CAppItemModelResourceManager();
    void PreloadBodyParts();
    NiRefPtr<NiAVObject> LoadEquipModel(int32_t iClassID, int32_t iSex, int32_t iItemKind, uint16_t usItemIndex,
                                        int32_t iGroup);
    ModelMap* EquipMap(int32_t iGroup, int32_t iSex, int32_t iItemKind);
    const ModelMap* BodyMap(int32_t iRootClass, int32_t iSex, int32_t iPart) const;
    // Calls the function with every cached equipment and body-part model and the loaded ground defaults.
    template <typename Function> void ForEachSceneModel(Function&& fnVisit);

    ModelMap m_aakEquip[MODEL_GROUPS][SEXES][ITEM_KINDS];
    ModelMap m_aakBody[MODEL_GROUPS][SEXES][BODY_PARTS];
    ModelMap m_akGround[ITEM_KINDS];
    NiRefPtr<NiAVObject> m_spDefaultGround;
    NiRefPtr<NiAVObject> m_spMoneyGround;
};
