/*
 * Keeps one prototype per ship model and hands out clones. Each getter empties its out pointer,
 * checks the category or slot, then looks in the map for it; on a miss with bLoad set, the
 * matching loader stores a prototype and the getter calls itself once more with bLoad false to
 * clone it. Loaders take the model text from the data tables and the folders from the path
 * manager, and fail when either is absent. A failed load stores nothing, so the next call with
 * bLoad tries the files again.
 */
#include "CAppShipModelCache.h"

#include "AppModelFile.h"

#include "AppCharacterTables.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "NiCloningProcess.h"
#include "NiObjectStream.h"

#include <cstring>
#include <string>

namespace
{
// The item kinds of the 13 part slots; slots 3 and 4 (main masts) share one kind and one folder.
constexpr int32_t PART_ITEM_KINDS[CAppShipModelCache::PART_SLOTS] = {10, 11, 12, 15, 15, 13, 14,
                                                                     16, 17, 18, 19, 20, 21};

// The model text of a record field, which need not end within its field.
std::string FieldText(const char* pcField, size_t uiSize)
{
    // strnlen stops at the field's size, so a text that fills the whole field without a terminator
    // is not read past its end.
    return std::string(pcField, strnlen(pcField, uiSize));
}

// A null from the table passes through the cast unchanged, so callers must test the result before
// reading the model text.
const CAppItemResRecord* Res(const CAppDataTableManager* pkTables, int32_t iKind, uint16_t usIndex)
{
    return reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(iKind, usIndex));
}

// No separator is inserted, so the base path has to end with its own. The quality is read only
// while loading: prototypes already in the maps are not reloaded when it changes.
std::string TextureFolder(const char* pcBase, int32_t iQuality)
{
    return std::string(pcBase) + (iQuality == 1 ? "Textures\\" : "Textures_Low\\");
}

// Model text, animation-set folder and texture folder base of (category, record); false without a record.
bool HullSource(int32_t iCategory, uint16_t usRecord, std::string& kName, std::string& kFolder, std::string& kTexture)
{
    // Both singletons are tested first because a model can be asked for before they exist; the
    // outputs are then left untouched.
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !g_pkAppPathManager)
        return false;
    const CAppPathManager& kPaths = *g_pkAppPathManager;
    if (iCategory == 0)
    {
        const CAppItemResRecord* pkRecord = Res(pkTables, CAppShipModelCache::HULL_ITEM_KIND, usRecord);
        if (!pkRecord)
            return false;
        kName = FieldText(pkRecord->m_acModel, sizeof(pkRecord->m_acModel));
        // A hull is part slot 0, so its animation set lies in that slot's folder, while its
        // textures come from the common ship path.
        kFolder = kPaths.m_aszShipPartPath[0];
        kTexture = kPaths.m_szShipPath;
        return true;
    }
    // Monster 1, citizen 5, guard 4, merchant 2 by category 1-4.
    static constexpr int32_t TYPES[] = {0, 1, 5, 4, 2};
    // Must stay ahead of the TYPES lookup, which has entries for 0-4 only. It also turns away the
    // guild-war category 5, which the getter's own range check lets through.
    if (iCategory < 1 || iCategory > 4)
        return false;
    const CAppCharacterResRecord* pkRecord = pkTables->GetCharacterResRecord(TYPES[iCategory], usRecord);
    if (!pkRecord)
        return false;
    kName = FieldText(pkRecord->m_acModel, sizeof(pkRecord->m_acModel));
    // Citizens and guards have their own model folders but share the NPC texture path; monsters
    // and merchants use one folder for both. After the range check above, default can only be
    // category 4.
    switch (iCategory)
    {
    case 1:
        kFolder = kPaths.m_szMonsterPath;
        kTexture = kPaths.m_szMonsterPath;
        break;
    case 2:
        kFolder = kPaths.m_szCitizenPath;
        kTexture = kPaths.m_szNPCPath;
        break;
    case 3:
        kFolder = kPaths.m_szGuardPath;
        kTexture = kPaths.m_szNPCPath;
        break;
    default:
        kFolder = kPaths.m_szMerchantPath;
        kTexture = kPaths.m_szMerchantPath;
        break;
    }
    return true;
}
} // namespace

CAppShipModelCache::CAppShipModelCache()
{
    ms_pkInstance = this;
}

CAppShipModelCache::~CAppShipModelCache()
{
    Clear();
}

CAppShipModelCache* CAppShipModelCache::GetInstance()
{
    // The result of new is not assigned here because the constructor itself sets ms_pkInstance.
    if (!ms_pkInstance)
        new CAppShipModelCache();
    return ms_pkInstance;
}

// Has to remain the inverse of TYPES in HullSource: table type 5 becomes category 2, and TYPES[2]
// leads back to type 5 for the record lookup. A change on one side alone would load another kind
// of ship.
int32_t CAppShipModelCache::CategoryOf(int32_t iTableType)
{
    switch (iTableType)
    {
    case 0:
        return 0;
    case 1:
        return 1;
    case 5:
        return 2;
    case 4:
        return 3;
    case 2:
        return 4;
    case 9:
        return GUILD_WAR_CATEGORY;
    default:
        return -1;
    }
}

int32_t CAppShipModelCache::PartItemKind(int32_t iSlot)
{
    return iSlot >= 0 && iSlot < PART_SLOTS ? PART_ITEM_KINDS[iSlot] : -1;
}

bool CAppShipModelCache::CreateActorManager(NiRefPtr<NiActorManager>& spOut, int32_t iTableType, uint16_t usRecord,
                                            bool bLoad)
{
    // Cleared before any check, so the caller's previous set is released and never mistaken for a
    // result when the call fails.
    spOut = nullptr;
    const int32_t iCategory = CategoryOf(iTableType);
    if (iCategory < 0)
        return false;
    return GetHullActorManager(spOut, iCategory, usRecord, bLoad);
}

// Clones keep the node names: ships find their attach, cannon and part nodes by name.
bool CAppShipModelCache::GetHullActorManager(NiRefPtr<NiActorManager>& spOut, int32_t iCategory, uint16_t usRecord,
                                             bool bLoad)
{
    spOut = nullptr;
    if (iCategory < 0 || iCategory >= HULL_CATEGORIES)
        return false;
    auto kIt = m_akHulls[iCategory].find(usRecord);
    if (kIt != m_akHulls[iCategory].end())
    {
        NiCloningProcess kCloning(37, NiCloningProcess::eCopySameName, '$');
        spOut = kIt->second->CloneActor(&kCloning);
        return spOut != nullptr;
    }
    // Passing false on the second call bounds the recursion to one level: it either finds the
    // prototype just stored or returns false. With bLoad false from the start, a caller gets a
    // clone only of what is already cached and no file is touched.
    if (bLoad && LoadHull(iCategory, usRecord))
        return GetHullActorManager(spOut, iCategory, usRecord, false);
    return false;
}

// Works like GetHullActorManager, with a map per slot. Slots 3 and 4 share an item kind but not a
// map, so mast index 7 shown in both is loaded and kept twice.
bool CAppShipModelCache::GetPartNode(NiRefPtr<NiNode>& spOut, int32_t iSlot, uint16_t usIndex, bool bLoad)
{
    spOut = nullptr;
    if (iSlot < 0 || iSlot >= PART_SLOTS)
        return false;
    auto kIt = m_akPartNodes[iSlot].find(usIndex);
    if (kIt != m_akPartNodes[iSlot].end())
    {
        NiCloningProcess kCloning(37, NiCloningProcess::eCopySameName, '$');
        spOut = NiCastTo<NiNode>(kIt->second->CloneUsing(kCloning));
        return spOut != nullptr;
    }
    // The returned pointer serves only as a success test; the caller still receives a clone, never
    // the prototype itself.
    if (bLoad && LoadPartNode(iSlot, usIndex))
        return GetPartNode(spOut, iSlot, usIndex, false);
    return false;
}

// Sets and plain part scenes are kept in separate maps, so loading one for a slot and index does
// not make the other available.
bool CAppShipModelCache::GetPartActorManager(NiRefPtr<NiActorManager>& spOut, int32_t iSlot, uint16_t usIndex,
                                             bool bLoad)
{
    spOut = nullptr;
    if (iSlot < 0 || iSlot >= PART_SLOTS)
        return false;
    auto kIt = m_akPartSets[iSlot].find(usIndex);
    if (kIt != m_akPartSets[iSlot].end())
    {
        NiCloningProcess kCloning(37, NiCloningProcess::eCopySameName, '$');
        spOut = kIt->second->CloneActor(&kCloning);
        return spOut != nullptr;
    }
    if (bLoad && LoadPartActorManager(iSlot, usIndex))
        return GetPartActorManager(spOut, iSlot, usIndex, false);
    return false;
}

void CAppShipModelCache::Clear()
{
    for (auto& kMap : m_akHulls)
        kMap.clear();
    for (auto& kMap : m_akPartNodes)
        kMap.clear();
    for (auto& kMap : m_akPartSets)
        kMap.clear();
}

bool CAppShipModelCache::HasHull(int32_t iCategory, uint16_t usRecord) const
{
    // The range test must come first, as it guards the array index. count is used because
    // operator[] would insert an empty entry, which the getter would later find and try to clone.
    return iCategory >= 0 && iCategory < HULL_CATEGORIES && m_akHulls[iCategory].count(usRecord) != 0;
}

bool CAppShipModelCache::HasPartNode(int32_t iSlot, uint16_t usIndex) const
{
    return iSlot >= 0 && iSlot < PART_SLOTS && m_akPartNodes[iSlot].count(usIndex) != 0;
}

bool CAppShipModelCache::LoadHull(int32_t iCategory, uint16_t usRecord)
{
    std::string kName, kFolder, kTexture;
    if (!HullSource(iCategory, usRecord, kName, kFolder, kTexture))
        return false;
    NiRefPtr<NiActorManager> spSet;
    {
        // The scope covers both attempts, so the default hull also loads with the ship texture
        // folder, and it ends before the map is changed.
        AppTextureFolderScope kScope(TextureFolder(kTexture.c_str(), ms_iTextureQuality));
        // Each set lies in a folder of its own name: model text "abc" gives "abc\abc.kfm" below
        // the category's folder.
        spSet = NiActorManager::CreateFromFile((kFolder + kName + "\\" + kName + ".kfm").c_str(), true, true);
        // A player hull without its own model is shown with the default hull.
        if (!spSet && iCategory == 0)
            spSet = NiActorManager::CreateFromFile((kFolder + "defaultbody\\defaultbody.kfm").c_str(), true, true);
    }
    // The root is required here because it is renamed next; LoadPartActorManager does not ask for
    // one.
    if (!spSet || !spSet->GetModelRoot())
        return false;
    // The root gets the record's model text even when the default hull was loaded, and clones
    // carry that name on. The default is stored under the requested record, so each record lacking
    // a model holds its own copy.
    spSet->GetModelRoot()->SetName(kName.c_str());
    m_akHulls[iCategory][usRecord] = spSet;
    return true;
}

// iSlot is not checked here and indexes two arrays, so callers must have verified 0-12, as
// GetPartNode does.
NiNode* CAppShipModelCache::LoadPartNode(int32_t iSlot, uint16_t usIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppItemResRecord* pkRecord = pkTables ? Res(pkTables, PART_ITEM_KINDS[iSlot], usIndex) : nullptr;
    if (!pkRecord || !g_pkAppPathManager)
        return nullptr;
    const std::string kName = FieldText(pkRecord->m_acModel, sizeof(pkRecord->m_acModel));
    // Unlike the animated sets, a part scene lies directly in the slot's folder: "abc" gives
    // "abc.nif".
    const std::string kFile = std::string(g_pkAppPathManager->m_aszShipPartPath[iSlot]) + kName + ".nif";
    NiObjectStream kStream;
    {
        AppTextureFolderScope kScope(TextureFolder(g_pkAppPathManager->m_szShipPath, ms_iTextureQuality));
        if (!kStream.Load(kFile.c_str()) || kStream.GetObjectCount() == 0)
            return nullptr;
    }
    // Only the first object of the file is used, and it must be a node. kStream is declared
    // outside the braces so that it still exists when the map takes its reference below.
    NiNode* pkNode = NiCastTo<NiNode>(kStream.GetObjectAt(0));
    if (!pkNode)
        return nullptr;
    m_akPartNodes[iSlot][usIndex] = pkNode;
    return pkNode;
}

NiActorManager* CAppShipModelCache::LoadPartActorManager(int32_t iSlot, uint16_t usIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppItemResRecord* pkRecord = pkTables ? Res(pkTables, PART_ITEM_KINDS[iSlot], usIndex) : nullptr;
    if (!pkRecord || !g_pkAppPathManager)
        return nullptr;
    const std::string kName = FieldText(pkRecord->m_acModel, sizeof(pkRecord->m_acModel));
    const std::string kFile = std::string(g_pkAppPathManager->m_aszShipPartPath[iSlot]) + kName + "\\" + kName + ".kfm";
    NiRefPtr<NiActorManager> spSet;
    {
        AppTextureFolderScope kScope(TextureFolder(g_pkAppPathManager->m_szShipPath, ms_iTextureQuality));
        spSet = NiActorManager::CreateFromFile(kFile.c_str(), true, true);
    }
    if (!spSet)
        return nullptr;
    m_akPartSets[iSlot][usIndex] = spSet;
    // Returning a raw pointer is sound because the map now holds a reference; it lasts until the
    // entry is cleared or replaced.
    return spSet;
}
