/*
 * Loads actor models from disk and keeps one master per object type and record, from which actors
 * get clones. A load runs from Load, which opens the texture folder scope, through LoadModel,
 * which finds the table record, reads the .kfm file and the event table beside it, and ends in
 * Insert. The event table is held by shared pointer, so clones and detached animation managers can
 * outlive their master. The batch loaders for players and map monsters ask Find first, because
 * Insert refuses a key that is already held.
 */
#include "CAppActorResourceData.h"

#include "AppCharacterTables.h"
#include "AppModelFile.h"
#include "CAppActorAnimManager.h"
#include "CAppDataTableManager.h"
#include "CAppObjectEffectServices.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSequenceEvent.h"
#include "NiEngineFile.h"
#include "NiNode.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <tinyxml.h>

namespace
{
// The detached copy of a fixed-size text field.
std::string FieldText(const char* pcField, size_t uiSize)
{
    // A name that fills its whole field has no terminating zero; strnlen stops at the field size,
    // so the read cannot run past it.
    return std::string(pcField, strnlen(pcField, uiSize));
}

// The model's event table: "TextKeyEvent.xml" when it exists and reads, else built from the animations and saved.
// bFailed reports a file that exists but does not read as a table.
std::unique_ptr<CAppSequenceEventTable> LoadEventTable(const std::string& kPath, CAppActorAnimManager* pkManager,
                                                       bool& bFailed)
{
    bFailed = false;
    if (NiEngineFile::Exists(kPath.c_str()))
    {
        // An existing file that does not read is not regenerated: the null table goes back with
        // bFailed set, and nothing is written over the file.
        auto spTable = CAppSequenceEventTable::LoadFromFile(kPath.c_str(), pkManager);
        bFailed = !spTable;
        return spTable;
    }
    auto spTable = std::make_unique<CAppSequenceEventTable>();
    spTable->CreateFromActor(pkManager);
    // A table that cannot be saved (a read-only installation) is still used.
    spTable->Save(kPath.c_str());
    return spTable;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------

CAppActorResourceData::CAppActorResourceData(int32_t iRecord, CAppActorAnimManager* pkManager,
                                             CAppSequenceEventTable* pkTable)
    : CAppActorResourceData(iRecord, pkManager, std::shared_ptr<CAppSequenceEventTable>(pkTable))
{
}

CAppActorResourceData::CAppActorResourceData(int32_t iRecord, CAppActorAnimManager* pkManager,
                                             std::shared_ptr<CAppSequenceEventTable> spTable)
    : m_iRecord(iRecord), m_pkManager(pkManager), m_spTable(std::move(spTable))
{
    // The manager gets only a bare pointer to the table; m_spTable keeps the table alive for as
    // long as this entry holds the manager.
    if (m_pkManager)
        m_pkManager->SetSequenceEvents(m_spTable.get());
}

CAppActorResourceData::~CAppActorResourceData()
{
    Release();
}

void CAppActorResourceData::Release()
{
    // The manager is deleted before the table reference is dropped, because it still holds the
    // bare pointer set in the constructor. Both members end up null, so the destructor can call
    // this again after an explicit Release.
    delete m_pkManager;
    m_pkManager = nullptr;
    m_spTable.reset();
}

CAppActorAnimManager* CAppActorResourceData::DetachAnimManager()
{
    CAppActorAnimManager* pkManager = m_pkManager;
    m_pkManager = nullptr;
    // The manager takes its own share of the table before this entry lets go; without that, the
    // reset below could destroy a table the manager still points to. Afterwards the entry is an
    // empty shell: GetModelRoot and CloneForActor return null.
    if (pkManager)
        pkManager->AdoptSequenceEvents(m_spTable);
    m_spTable.reset();
    return pkManager;
}

std::unique_ptr<CAppActorResourceData> CAppActorResourceData::CloneForActor() const
{
    if (!m_pkManager)
        return nullptr;
    CAppActorAnimManager* pkClone = m_pkManager->Clone();
    if (!pkClone)
        return nullptr;
    // The constructor that takes the shared table is private, which std::make_unique cannot call,
    // hence the plain new. It also binds the clone to the master's table.
    return std::unique_ptr<CAppActorResourceData>(new CAppActorResourceData(m_iRecord, pkClone, m_spTable));
}

bool CAppActorResourceData::HasSequence(int32_t iSequence) const
{
    return m_pkManager && m_pkManager->HasSequence(iSequence);
}

bool CAppActorResourceData::SetTargetSequence(int32_t iSequence)
{
    return m_pkManager && m_pkManager->SetTargetAnimation(iSequence);
}

NiNode* CAppActorResourceData::GetModelRoot() const
{
    return m_pkManager ? NiCastTo<NiNode>(m_pkManager->GetModelRoot()) : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------

CAppActorResourceDataManager* CAppActorResourceDataManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppActorResourceDataManager;
    return ms_pkInstance;
}

CAppActorResourceDataManager::~CAppActorResourceDataManager() = default;

CAppActorResourceData* CAppActorResourceDataManager::Find(int32_t iType, int32_t iRecord) const
{
    if (iType < 0 || iType >= TYPE_COUNT || iType == 6 || iType == 7)
        return nullptr;
    const auto& kMap = m_akMaps[iType];
    // Find and Insert narrow the record to 16 bits in the same way, so records 1 and 65537 name
    // the same entry.
    auto kAt = kMap.find(static_cast<uint16_t>(iRecord));
    return kAt == kMap.end() ? nullptr : kAt->second.get();
}

bool CAppActorResourceDataManager::Insert(std::unique_ptr<CAppActorResourceData>& spData, int32_t iType,
                                          int32_t iRecord)
{
    if (!spData || iType < 0 || iType >= TYPE_COUNT)
        return false;
    auto& kMap = m_akMaps[iType];
    const uint16_t usKey = static_cast<uint16_t>(iRecord);
    // Checked before the move, so that a refused entry stays with the caller, who still has to
    // dispose of it.
    if (kMap.count(usKey))
        return false;
    kMap.emplace(usKey, std::move(spData));
    return true;
}

std::string CAppActorResourceDataManager::TextureFolder(int32_t iType)
{
    // The result is actor path, kind, then quality folder: type 1 at quality 1 gives
    // "Monster\Textures\" under the actor path, and at any other quality "Monster\Textures_Low\".
    // Types outside the cases, players (0) among them, return early with an empty string.
    const char* pcKind = nullptr;
    switch (iType)
    {
    case 1:
        pcKind = "Monster\\";
        break;
    case 3:
        pcKind = "Pet\\";
        break;
    case 2:
    case 4:
    case 5:
    case 9:
        pcKind = "NPC\\";
        break;
    default:
        return std::string();
    }
    std::string kFolder = g_pkAppPathManager ? g_pkAppPathManager->m_szActorPath : "";
    kFolder += pcKind;
    kFolder += ms_iTextureQuality == 1 ? "Textures\\" : "Textures_Low\\";
    return kFolder;
}

CAppActorResourceData* CAppActorResourceDataManager::Load(int32_t iType, int32_t iRecord)
{
    // The scope object has to live until the load has returned, since the model's textures are
    // looked up during it. GameLoad and DeveloperLoad open no scope themselves, so a direct call
    // to them runs with whatever texture folders are set at the time.
    AppTextureFolderScope kScope(TextureFolder(iType));
    return ms_bDeveloperLoad ? DeveloperLoad(iType, iRecord) : GameLoad(iType, iRecord);
}

CAppActorResourceData* CAppActorResourceDataManager::GameLoad(int32_t iType, int32_t iRecord)
{
    return LoadModel(iType, iRecord, false);
}

CAppActorResourceData* CAppActorResourceDataManager::DeveloperLoad(int32_t iType, int32_t iRecord)
{
    return LoadModel(iType, iRecord, true);
}

CAppActorResourceData* CAppActorResourceDataManager::LoadModel(int32_t iType, int32_t iRecord, bool bDeveloper)
{
    if (iType < 0 || iType >= TYPE_COUNT || !g_pkAppPathManager)
        return nullptr;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterResRecord* pkResource =
        pkTables ? pkTables->GetCharacterResRecord(iType, static_cast<uint16_t>(iRecord)) : nullptr;
    if (!pkResource)
    {
        // The tool load too needs the record for the model's name, and reports its absence as the game load does.
        MessageBoxA(nullptr, "CAppActorResourceDataManager::GameLoad() : if(!pTableData)", "ERROR", MB_OK);
        return nullptr;
    }
    const char* pcFolder = g_pkAppPathManager->GetResourcePath(iType);
    if (!pcFolder)
        return nullptr;
    const std::string kName = FieldText(pkResource->m_acModel, sizeof(pkResource->m_acModel));
    // Folder and file share the model's name: a model "abc" is read from "abc\abc.kfm" under the
    // type's resource folder.
    const std::string kBase = std::string(pcFolder) + kName + "\\";
    std::unique_ptr<CAppActorAnimManager> spManager(
        CAppActorAnimManager::CreateFromFile((kBase + kName + ".kfm").c_str(), true, true));
    NiNode* pkRoot = spManager ? NiCastTo<NiNode>(spManager->GetModelRoot()) : nullptr;
    if (!pkRoot)
        return nullptr;
    pkRoot->SetName(kName.c_str());
    if (iType == 0 && !bDeveloper)
    {
        // Faces are attached per character by the appearance code.
        for (const char* pcFace : {"face", "hmm_face"})
        {
            // Only direct children of the root are searched, and one node at most is removed:
            // "hmm_face" is looked for only when there is no "face". Empty child slots are
            // skipped.
            NiAVObject* pkFace = nullptr;
            for (unsigned int i = 0; i < pkRoot->GetArrayCount() && !pkFace; i++)
            {
                NiAVObject* pkChild = pkRoot->GetAt(i);
                if (pkChild && pkChild->GetName() == pcFace)
                    pkFace = pkChild;
            }
            if (pkFace)
            {
                pkRoot->RemoveChildNode(pkFace);
                break;
            }
        }
    }
    const std::string kTablePath = kBase + "TextKeyEvent.xml";
    bool bFailed = false;
    std::unique_ptr<CAppSequenceEventTable> spTable = LoadEventTable(kTablePath, spManager.get(), bFailed);
    // Returning here also destroys the animation manager just loaded, so nothing of the failed
    // model stays behind.
    if (bFailed)
    {
        // A broken authored file is reported and left as it is.
        if (!bDeveloper)
        {
            char acCaption[128];
            std::snprintf(acCaption, sizeof(acCaption), "%s.kfm .. TextKeyEvent.xml .. Error", kName.c_str());
            MessageBoxA(nullptr, "CAppActorResourceDataManager::GameLoad", acCaption, MB_OK);
        }
        return nullptr;
    }
    // The tool load brings the table into line with the animations first, so that the text keys
    // applied next come from the synchronised table.
    if (bDeveloper)
        spTable->Synchronize(spManager.get());
    spTable->ApplyTextKeys(spManager.get());
    auto spData = std::make_unique<CAppActorResourceData>(iRecord, spManager.release(), spTable.release());
    // The bare pointer is read before Insert moves the entry away. If Insert refuses, spData still
    // owns the entry and deletes it on return, so null is returned instead of a dangling pointer.
    CAppActorResourceData* pkData = spData.get();
    return Insert(spData, iType, iRecord) ? pkData : nullptr;
}

void CAppActorResourceDataManager::LoadAllPlayerResources()
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const int32_t iCount = pkTables ? pkTables->GetCharacterCount(0) : 0;
    for (int32_t i = 0; i < iCount; i++)
    {
        // Held records are skipped, so repeated calls load only what is absent. A record that
        // fails to load does not stop the loop and is tried again by the next call.
        if (!Find(0, i))
            Load(0, i);
    }
}

void CAppActorResourceDataManager::EnterToolLoad()
{
    // The flag stays on after this method returns, so later calls of Load are tool loads too until
    // SetDeveloperLoad(false).
    SetDeveloperLoad(true);
    LoadAllPlayerResources();
}

void CAppActorResourceDataManager::LoadPlayerResourcesUpTo(int32_t iLimit)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const uint32_t uiCount = pkTables ? static_cast<uint32_t>(pkTables->GetCharacterCount(0)) : 0u;
    // With the progress at 0, a limit of 5 loads records 0 to 4, and a following limit of 8 loads
    // 5 to 7. A limit beyond the table is cut off by the uiCount test in the loop.
    const uint32_t uiEnd = iLimit == -1 ? uiCount : static_cast<uint32_t>(iLimit);
    // Unsigned: after the -1 step the progress stays past every record.
    for (uint32_t i = static_cast<uint32_t>(m_iPlayerProgress); i < uiEnd && i < uiCount; i++)
    {
        if (!Find(0, static_cast<int32_t>(i)))
            Load(0, static_cast<int32_t>(i));
    }
    m_iPlayerProgress = iLimit;
}

void CAppActorResourceDataManager::ClearMonsterResources()
{
    // Destroys the masters, so pointers got earlier from Find or Load for monsters become invalid.
    // Clones keep working, having their own manager and a share of the table.
    m_akMaps[1].clear();
}

void CAppActorResourceDataManager::LoadMapMonsters(const char* pcMapFolder)
{
    // Cleared before anything can fail: a null folder or an unreadable list leaves no monsters of
    // the previous map behind.
    ClearMonsterResources();
    if (!pcMapFolder)
        return;
    std::string kData;
    if (!ReadEngineFile((std::string(pcMapFolder) + "MapMonData.xml").c_str(), kData))
        return;
    TiXmlDocument kDocument;
    // The legacy encoding makes TinyXML take the bytes as they are instead of reading them as
    // UTF-8.
    kDocument.Parse(kData.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables)
        return;
    for (const TiXmlElement* pkInfo = kDocument.FirstChildElement(); pkInfo; pkInfo = pkInfo->NextSiblingElement())
    {
        if (std::strcmp(pkInfo->Value(), "MapMonInfo") != 0)
            continue;
        for (const TiXmlAttribute* pkAttribute = pkInfo->FirstAttribute(); pkAttribute;
             pkAttribute = pkAttribute->Next())
        {
            if (std::strcmp(pkAttribute->Name(), "MonCode") != 0)
                continue;
            const CAppCharacterRecord* pkMonster = pkTables->FindCharacterRecord(1, pkAttribute->Value());
            if (!pkMonster)
                continue;
            const int32_t iRecord = static_cast<uint16_t>(pkMonster->m_kHead.m_iNumber);
            // A monster listed more than once is loaded only once. Its effects are requested for
            // each listing, whether or not the model loaded.
            if (!Find(1, iRecord))
                Load(1, iRecord);
            // The monster's hit and projectile effects are loaded now rather than at its first blow.
            if (const CAppCharacterResRecord* pkResource = pkTables->FindCharacterResRecord(1, pkAttribute->Value()))
                CAppObjectEffectServices::Get().PreloadRecordEffects(pkResource);
        }
    }
}

std::unique_ptr<CAppActorResourceData> CAppActorResourceDataManager::LoadGmBasicResource()
{
    const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(0) : nullptr;
    if (!pcFolder)
        return nullptr;
    AppTextureFolderScope kScope{std::string()};
    std::unique_ptr<CAppActorAnimManager> spManager(
        CAppActorAnimManager::CreateFromFile((std::string(pcFolder) + "pc_hef\\Gmbasicw1.kfm").c_str(), true, true));
    if (!spManager || !spManager->GetModelRoot())
        return nullptr;
    bool bFailed = false;
    auto spTable = LoadEventTable(std::string(pcFolder) + "pc_hsf\\TextKeyEvent.xml", spManager.get(), bFailed);
    // Unlike in LoadModel, an unreadable event file is not fatal here: a table is built from the
    // animations in memory, without saving it over the file.
    if (!spTable)
    {
        spTable = std::make_unique<CAppSequenceEventTable>();
        spTable->CreateFromActor(spManager.get());
    }
    spTable->ApplyTextKeys(spManager.get());
    return std::make_unique<CAppActorResourceData>(0, spManager.release(), spTable.release());
}

void CAppActorResourceDataManager::ApplySceneShaders(CAppSceneBase* pkScene)
{
    if (!pkScene)
        return;
    // Insert refuses null data, so each entry in the maps can be used without a check.
    for (auto& kMap : m_akMaps)
        for (auto& [usRecord, spData] : kMap)
            pkScene->ApplyModelShaders(spData->GetModelRoot());
}

void CAppActorResourceDataManager::RestoreSceneShaders(CAppSceneBase* pkScene)
{
    if (!pkScene)
        return;
    // Walks the models held now, not those that were set up earlier, so a model loaded since
    // ApplySceneShaders is passed to the scene as well.
    for (auto& kMap : m_akMaps)
        for (auto& [usRecord, spData] : kMap)
            pkScene->RestoreModelShaders(spData->GetModelRoot());
}
