// CAppShipModelCache: prototypes of ship models, loaded once and cloned for every ship that shows them: the
// animation sets of whole ships by hull category and record (player hulls, monster, citizen, guard and merchant
// ships), the scenes of ship parts by part slot and item index, and the animation sets of animated parts. Callers
// always receive clones; prototypes stay until Clear or the cache's destruction.
//
// Created on first use (and by the client with its game singletons). Main thread, or a loader thread under the
// global lock; every load holds the engine's texture-path lock.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "AppSingletonBase.h"
#include "NiActorManager.h"
#include "NiNode.h"
#include "NiRefPtr.h"

class CAppShipModelCache : public AppSingletonBase<CAppShipModelCache>
{
public:
    static constexpr int32_t HULL_CATEGORIES = 6;
    static constexpr int32_t PART_SLOTS = 13;
    // The item kind of hulls (the first part slot's kind).
    static constexpr int32_t HULL_ITEM_KIND = 10;
    // The guild-war object's category: it never has a model.
    static constexpr int32_t GUILD_WAR_CATEGORY = 5;

    CAppShipModelCache();
    ~CAppShipModelCache() override;
    static CAppShipModelCache* GetInstance();

    // The texture folder "Textures\\" at quality 1, else "Textures_Low\\".
    static void SetTextureQuality(int32_t iQuality) { ms_iTextureQuality = iQuality; }

    // Hull category of an object-table type: 0 player, 1 monster, 5 citizen -> 2, 4 guard -> 3, 2 merchant -> 4,
    // 9 guild-war object -> 5; -1 for any other type.
    static int32_t CategoryOf(int32_t iTableType);
    // The item kind of a part slot (0 -> 10 ... 12 -> 21, slots 3 and 4 both 15); -1 outside 0-12.
    static int32_t PartItemKind(int32_t iSlot);

    // A clone of the ship animation set of (object-table type, record); null for a type without category.
    bool CreateActorManager(NiRefPtr<NiActorManager>& spOut, int32_t iTableType, uint16_t usRecord, bool bLoad);
    bool GetHullActorManager(NiRefPtr<NiActorManager>& spOut, int32_t iCategory, uint16_t usRecord, bool bLoad);
    bool GetPartNode(NiRefPtr<NiNode>& spOut, int32_t iSlot, uint16_t usIndex, bool bLoad);
    bool GetPartActorManager(NiRefPtr<NiActorManager>& spOut, int32_t iSlot, uint16_t usIndex, bool bLoad);

    void Clear();

    bool HasHull(int32_t iCategory, uint16_t usRecord) const;
    bool HasPartNode(int32_t iSlot, uint16_t usIndex) const;

private:
    bool LoadHull(int32_t iCategory, uint16_t usRecord);
    NiNode* LoadPartNode(int32_t iSlot, uint16_t usIndex);
    NiActorManager* LoadPartActorManager(int32_t iSlot, uint16_t usIndex);

    std::unordered_map<uint16_t, NiRefPtr<NiActorManager>> m_akHulls[HULL_CATEGORIES];
    std::unordered_map<uint16_t, NiRefPtr<NiNode>> m_akPartNodes[PART_SLOTS];
    std::unordered_map<uint16_t, NiRefPtr<NiActorManager>> m_akPartSets[PART_SLOTS];

    static inline int32_t ms_iTextureQuality = 1;
};
