/*
 * Keeps loaded models as prototypes and hands out clones, so that a caller can turn, rename or
 * reparent its copy. Body parts are loaded by the constructor and afterwards only looked up, while
 * equipment and ground models are loaded when first asked for and then found in their maps.
 * Equipment maps are chosen by model group, sex and item kind, body-part maps by root class, sex
 * and part, and ground maps by item kind; the item index or part number is the key within a map.
 * The shader methods work on the prototypes, not on clones already handed out.
 */
#include "CAppItemModelResourceManager.h"

#include "AppCharacterTables.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppModelFile.h"
#include "AppObjectDefine.h"
#include "CAppActorResourceData.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "NiAVObject.h"
#include "NiRefString.h"

#include <cstdio>
#include <cstring>

namespace
{
// Indexed by body part in GetBodyPartPath, so the order must match the PART_ values; a moved entry
// would make one part load another's file.
const char* const s_apcBodyPartCodes[CAppItemModelResourceManager::BODY_PARTS] = {"ahagh", "afagh", "acagh",
                                                                                  "apagh", "agagh", "asagh"};

CAppSceneBase* CurrentScene()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return pkScenes ? pkScenes->GetCurrentScene() : nullptr;
}

void ApplyCurrentSceneShaders(NiAVObject* pkModel)
{
    if (CAppSceneBase* pkScene = CurrentScene())
        pkScene->ApplyModelShaders(pkModel);
}

void RenameNode(NiAVObject* pkRoot, const char* pcFrom, const char* pcTo)
{
    // A model without the named node is left as it is.
    if (NiAVObject* pkNode = pkRoot->FindObjectNamed(NiInternedString(pcFrom)))
        pkNode->SetName(pcTo);
}

std::string ItemFolder()
{
    return g_pkAppPathManager ? g_pkAppPathManager->m_szItemPath : "";
}

const CAppItemResRecord* ItemResource(int32_t iItemKind, uint16_t usItemIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables ? reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(iItemKind, usItemIndex))
                    : nullptr;
}

bool IsRootClass(int32_t iClassID)
{
    // Checks only that the id can index g_akClassInfo; whether the class is its own root is not
    // tested.
    return iClassID >= 0 && iClassID < CLASS_CNT;
}

NiRefPtr<NiAVObject> CloneOf(const std::map<uint16_t, NiRefPtr<NiAVObject>>* pkMap, uint16_t usKey)
{
    if (!pkMap)
        return nullptr;
    // Uses find and not the index operator, so a miss does not leave an empty entry behind in the
    // map.
    const auto kAt = pkMap->find(usKey);
    return kAt == pkMap->end() ? nullptr : AppCloneModel(kAt->second);
}
} // namespace

CAppItemModelResourceManager* CAppItemModelResourceManager::GetInstance()
{
    // The first call also runs the whole body-part preload in the constructor, so it takes the
    // time of all those file loads.
    if (!ms_pkInstance)
        ms_pkInstance = new CAppItemModelResourceManager;
    return ms_pkInstance;
}

CAppItemModelResourceManager::CAppItemModelResourceManager()
{
    PreloadBodyParts();
}

CAppItemModelResourceManager::~CAppItemModelResourceManager()
{
    Clear();
}

void CAppItemModelResourceManager::PreloadBodyParts()
{
    // Hair and face are tried for numbers 0 to 5, which makes 5 * 6 * 2 * 2 = 120 loads, and the
    // parts from upper to shoes for number 0 only. Results are not checked: a part that fails to
    // load is missing from its map, and GetBodyPartModel then returns null for it.
    for (int32_t iRoot = 0; iRoot < 5; iRoot++)
    {
        for (uint16_t usNumber = 0; usNumber < 6; usNumber++)
        {
            for (int32_t iSex = 0; iSex < 2; iSex++)
            {
                LoadBodyPart(iRoot, iSex, PART_HAIR, usNumber);
                LoadBodyPart(iRoot, iSex, PART_FACE, usNumber);
            }
        }
        for (int32_t iSex = 0; iSex < 2; iSex++)
        {
            for (int32_t iPart = PART_UPPER; iPart <= PART_SHOES; iPart++)
                LoadBodyPart(iRoot, iSex, iPart, 0);
        }
    }
}

int32_t CAppItemModelResourceManager::GetModelGroup(int32_t iClassID, int32_t iItemKind)
{
    // The listed kinds share one group whatever the class, even an invalid one. Other kinds use
    // the root of the class, or -1 for a class out of range, which EquipMap answers with null.
    switch (iItemKind)
    {
    case item_tbl_knife:
    case item_tbl_gun:
    case item_tbl_magicball:
    case item_tbl_shield:
    case item_tbl_fishing:
        return SHARED_GROUP;
    default:
        return IsRootClass(iClassID) ? g_akClassInfo[iClassID].m_iRoot : -1;
    }
}

std::string CAppItemModelResourceManager::GetBodyPartPath(int32_t iClassID, int32_t iSex, int32_t iPart,
                                                          uint16_t usNumber)
{
    const char* pcCode = GetModelCode(iClassID, iSex);
    // An empty model code has to be refused here, because the second character of the code is read
    // below.
    if (!*pcCode || iPart < 0 || iPart >= BODY_PARTS)
        return std::string();
    char acFile[CAppPathManager::PATH_SIZE * 2];
    // The second letter of the model code follows the part code, and the number is padded to three
    // digits. With a code of "ab", part 0 and number 3, the file is item_ab\item_ab_ahaghb003.nif
    // under the item folder.
    std::snprintf(acFile, sizeof(acFile), "%sitem_%s\\item_%s_%s%c%.3d.nif", ItemFolder().c_str(), pcCode, pcCode,
                  s_apcBodyPartCodes[iPart], pcCode[1], static_cast<int>(usNumber));
    return acFile;
}

CAppItemModelResourceManager::ModelMap* CAppItemModelResourceManager::EquipMap(int32_t iGroup, int32_t iSex,
                                                                               int32_t iItemKind)
{
    // Each index is checked before the arrays are touched, so callers can pass on an unchecked
    // group, sex or kind and need only test for null.
    if (iGroup < 0 || iGroup >= MODEL_GROUPS || iSex < 0 || iSex >= SEXES || iItemKind < 0 || iItemKind >= ITEM_KINDS)
        return nullptr;
    return &m_aakEquip[iGroup][iSex][iItemKind];
}

const CAppItemModelResourceManager::ModelMap* CAppItemModelResourceManager::BodyMap(int32_t iRootClass, int32_t iSex,
                                                                                    int32_t iPart) const
{
    if (iRootClass < 0 || iRootClass >= MODEL_GROUPS || iSex < 0 || iSex >= SEXES || iPart < 0 || iPart >= BODY_PARTS)
        return nullptr;
    return &m_aakBody[iRootClass][iSex][iPart];
}

bool CAppItemModelResourceManager::LoadBodyPart(int32_t iClassID, int32_t iSex, int32_t iPart, uint16_t usNumber)
{
    const std::string kPath = GetBodyPartPath(iClassID, iSex, iPart, usNumber);
    if (kPath.empty())
        return false;
    NiRefPtr<NiAVObject> spModel = AppLoadModelFile(kPath, CAppActorResourceDataManager::GetTextureQuality());
    if (!spModel)
        return false;
    spModel->SetName(AppFileNameOf(kPath).c_str());
    // Stored under the root of the class, the same index GetBodyPartModel uses, so classes with
    // one root share their body parts. Loading the same number again replaces the prototype.
    m_aakBody[g_akClassInfo[iClassID].m_iRoot][iSex][iPart][usNumber] = spModel;
    // The renames give these parts the same node names whatever the file called them. They are
    // made on the stored prototype and not on each clone.
    if (iPart == PART_FACE)
        RenameNode(spModel, "hmm_face", "face");
    else if (iPart == PART_UPPER)
        RenameNode(spModel, "coat", "upper");
    else if (iPart == PART_LOWER)
        RenameNode(spModel, "pants", "lower");
    ApplyCurrentSceneShaders(spModel);
    return true;
}

NiRefPtr<NiAVObject> CAppItemModelResourceManager::LoadEquipModel(int32_t iClassID, int32_t iSex, int32_t iItemKind,
                                                                  uint16_t usItemIndex, int32_t iGroup)
{
    ModelMap* pkMap = EquipMap(iGroup, iSex, iItemKind);
    // Both the map and the item's resource record must exist before a path is built; otherwise no
    // file is tried.
    if (!pkMap || !ItemResource(iItemKind, usItemIndex))
        return nullptr;
    NiRefString kPath;
    GetItemModelPath(kPath, iClassID, iSex, iItemKind, usItemIndex);
    if (!kPath.GetText() || !*kPath.GetText())
        return nullptr;
    NiRefPtr<NiAVObject> spModel = AppLoadModelFile(kPath.GetText(), CAppActorResourceDataManager::GetTextureQuality());
    if (!spModel)
        return nullptr;
    spModel->SetName(AppFileNameOf(kPath.GetText()).c_str());
    (*pkMap)[usItemIndex] = spModel;
    if (iItemKind == item_tbl_upper)
        RenameNode(spModel, "coat", "upper");
    else if (iItemKind == item_tbl_lower)
        RenameNode(spModel, "pants", "lower");
    ApplyCurrentSceneShaders(spModel);
    // The caller gets a clone even on the first load, since changes to the stored model would show
    // up in later copies.
    return AppCloneModel(spModel);
}

NiRefPtr<NiAVObject> CAppItemModelResourceManager::GetEquipModel(int32_t iClassID, int32_t iSex, int32_t iItemKind,
                                                                 uint16_t usItemIndex)
{
    // Shared kinds of one sex use one map for all classes. The first class to ask for an item
    // loads it, and the other classes then get clones of that model.
    const int32_t iGroup = GetModelGroup(iClassID, iItemKind);
    // The wearer's model code names the file, so the class and sex must be real ones even for shared kinds.
    if (!IsRootClass(iClassID) || iSex < 0 || iSex > 1)
        return nullptr;
    ModelMap* pkMap = EquipMap(iGroup, iSex, iItemKind);
    if (!pkMap)
        return nullptr;
    // A failed load leaves no entry in the map, so the next request for the same item tries the
    // file again.
    if (NiRefPtr<NiAVObject> spClone = CloneOf(pkMap, usItemIndex))
        return spClone;
    return LoadEquipModel(iClassID, iSex, iItemKind, usItemIndex, iGroup);
}

NiRefPtr<NiAVObject> CAppItemModelResourceManager::GetBodyPartModel(int32_t iClassID, int32_t iSex, int32_t iPart,
                                                                    uint16_t usNumber)
{
    if (!IsRootClass(iClassID))
        return nullptr;
    // Only looks up what is stored: unlike equipment, a missing body part is not loaded here.
    return CloneOf(BodyMap(g_akClassInfo[iClassID].m_iRoot, iSex, iPart), usNumber);
}

bool CAppItemModelResourceManager::LoadGroundDefaults()
{
    const int32_t iQuality = CAppActorResourceDataManager::GetTextureQuality();
    // Each default is loaded only while it is null, so a repeated call fetches just the one that
    // is missing and keeps the other.
    if (!m_spDefaultGround)
        m_spDefaultGround = AppLoadModelFile(ItemFolder() + "ground\\g_default.nif", iQuality);
    if (!m_spMoneyGround)
        m_spMoneyGround = AppLoadModelFile(ItemFolder() + "ground\\g_money.nif", iQuality);
    if (CAppSceneBase* pkScene = CurrentScene())
    {
        pkScene->ApplyModelShaders(m_spDefaultGround);
        pkScene->ApplyModelShaders(m_spMoneyGround);
    }
    return true;
}

NiRefPtr<NiAVObject> CAppItemModelResourceManager::GetDefaultGroundModel()
{
    if (!m_spDefaultGround)
        LoadGroundDefaults();
    return AppCloneModel(m_spDefaultGround);
}

bool CAppItemModelResourceManager::LoadGroundItemModel(int32_t iItemKind, uint16_t usItemIndex)
{
    const CAppItemResRecord* pkRecord = ItemResource(iItemKind, usItemIndex);
    if (!pkRecord || iItemKind < 0 || iItemKind >= ITEM_KINDS)
        return false;
    // The length is bounded by the field's size, as a name that fills the whole field may have no
    // terminating zero.
    const std::string kName(pkRecord->m_acGroundModel,
                            strnlen(pkRecord->m_acGroundModel, sizeof(pkRecord->m_acGroundModel)));
    NiRefPtr<NiAVObject> spModel =
        AppLoadModelFile(ItemFolder() + "ground\\" + kName + ".nif", CAppActorResourceDataManager::GetTextureQuality());
    CAppSceneBase* pkScene = CurrentScene();
    // A model is kept only when a scene is there to give it shaders. Without one the load counts
    // as failed, nothing is stored, and GetGroundItemModel falls back to the default model.
    if (!spModel || !pkScene)
        return false;
    pkScene->ApplyModelShaders(spModel);
    m_akGround[iItemKind][usItemIndex] = spModel;
    return true;
}

NiRefPtr<NiAVObject> CAppItemModelResourceManager::GetGroundItemModel(bool bMoney, int32_t iItemKind,
                                                                      uint16_t usItemIndex)
{
    // Money is decided first and ignores kind and index. For items the order is stored model, file
    // load, default model, so an unknown kind or a missing file still leads to the default ground
    // model.
    if (bMoney)
    {
        if (!m_spMoneyGround)
            LoadGroundDefaults();
        return AppCloneModel(m_spMoneyGround);
    }
    if (iItemKind >= 0 && iItemKind < ITEM_KINDS)
    {
        if (NiRefPtr<NiAVObject> spClone = CloneOf(&m_akGround[iItemKind], usItemIndex))
            return spClone;
        if (LoadGroundItemModel(iItemKind, usItemIndex))
            return CloneOf(&m_akGround[iItemKind], usItemIndex);
    }
    return GetDefaultGroundModel();
}

template <typename Function> void CAppItemModelResourceManager::ForEachSceneModel(Function&& fnVisit)
{
    // Map entries are stored only after a successful load, so the visitor gets no null from them;
    // the two ground defaults may still be unloaded and are tested below. The visitor must not
    // erase entries while the maps are being walked.
    for (auto& aakSexes : m_aakEquip)
        for (auto& akKinds : aakSexes)
            for (ModelMap& kMap : akKinds)
                for (auto& [usKey, spModel] : kMap)
                    fnVisit(spModel);
    for (auto& aakSexes : m_aakBody)
        for (auto& akParts : aakSexes)
            for (ModelMap& kMap : akParts)
                for (auto& [usKey, spModel] : kMap)
                    fnVisit(spModel);
    // The ground defaults take the scene's shaders too; the items' own ground models are shared clones of them.
    for (NiAVObject* pkGround : {m_spDefaultGround.Get(), m_spMoneyGround.Get()})
        if (pkGround)
            fnVisit(pkGround);
}

void CAppItemModelResourceManager::ApplySceneShaders(CAppSceneBase* pkScene)
{
    if (!pkScene)
        return;
    // The prototypes are changed in place, so clones made afterwards start from the new scene's
    // shaders.
    ForEachSceneModel([pkScene](NiAVObject* pkModel) { pkScene->ApplyModelShaders(pkModel); });
}

void CAppItemModelResourceManager::RestoreSceneShaders(CAppSceneBase* pkScene)
{
    if (!pkScene)
        return;
    ForEachSceneModel([pkScene](NiAVObject* pkModel) { pkScene->RestoreModelShaders(pkModel); });
}

void CAppItemModelResourceManager::Clear()
{
    // Only the manager's references are dropped, so clones in use live on. Equipment and ground
    // models load again on request, but body parts stay absent until LoadBodyPart is run for them.
    for (auto& aakSexes : m_aakEquip)
        for (auto& akKinds : aakSexes)
            for (ModelMap& kMap : akKinds)
                kMap.clear();
    for (auto& aakSexes : m_aakBody)
        for (auto& akParts : aakSexes)
            for (ModelMap& kMap : akParts)
                kMap.clear();
    for (ModelMap& kMap : m_akGround)
        kMap.clear();
    m_spDefaultGround = nullptr;
    m_spMoneyGround = nullptr;
}

NiAVObject* CAppItemModelResourceManager::FindEquipPrototype(int32_t iGroup, int32_t iSex, int32_t iItemKind,
                                                             uint16_t usItemIndex) const
{
    // Returns the stored prototype itself, not a clone, and never loads one. The pointer is
    // borrowed: it carries no reference, so Clear or a reload of the item may end its life.
    if (iGroup < 0 || iGroup >= MODEL_GROUPS || iSex < 0 || iSex >= SEXES || iItemKind < 0 || iItemKind >= ITEM_KINDS)
        return nullptr;
    const ModelMap& kMap = m_aakEquip[iGroup][iSex][iItemKind];
    const auto kAt = kMap.find(usItemIndex);
    return kAt == kMap.end() ? nullptr : kAt->second.Get();
}

NiAVObject* CAppItemModelResourceManager::FindBodyPartPrototype(int32_t iRootClass, int32_t iSex, int32_t iPart,
                                                                uint16_t usNumber) const
{
    // The root class is used directly as the index here, while GetBodyPartModel takes a class id
    // and converts it first. As with equipment, the result is borrowed, and null means not loaded
    // or out of range.
    const ModelMap* pkMap = BodyMap(iRootClass, iSex, iPart);
    if (!pkMap)
        return nullptr;
    const auto kAt = pkMap->find(usNumber);
    return kAt == pkMap->end() ? nullptr : kAt->second.Get();
}
