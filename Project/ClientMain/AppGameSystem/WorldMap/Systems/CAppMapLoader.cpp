/*
 * Turns a map's record in the map table into a running scene, either in one call (LoadMap) or by a
 * background read that the caller polls (PrepareMap, then PollBackgroundLoad). Both paths name the
 * group nodes and end in FinishMap, which builds the scene object and cameras and loads effects,
 * monster data and the navigation mesh. The chosen record is kept in m_pkCurrent; the settings
 * file and the texture folders are derived from it, so it has to be set before any folder is
 * added. The tree walkers in the unnamed namespace do the per-node work on the loaded scene.
 */
#include "CAppMapLoader.h"
#include "AppTextUtil.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "AppIniUtil.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppEnvironmentSoundManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPathEngine.h"
#include "CAppPathManager.h"
#include "CAppPortalSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppSoundManager.h"
#include "CAppTargetCamera.h"
#include "CAppWaterManager.h"
#include "CAppWorldMapHooks.h"
#include "NiCamera.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiRefString.h"
#include "NiRenderer.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "NiTimeController.h"
#include "NiTriBasedGeom.h"
#include "winuser.h"

namespace
{
// Doubles as the "no entry" answer: callers compare a value with it, so a settings file that
// spells out DEFAULT reads the same as one without the key.
constexpr const char* MISSING = "DEFAULT";
// Characters cut from the front of a "PATH_n" value: the folder it names is relative to the quality folder.
constexpr std::size_t PATH_PREFIX = 9;
// The map type of the sea, whose scene has no collision file.
constexpr std::int32_t SEA_MAP_TYPE = 3;
// Group-node chains deeper than this are not walked (a hostile scene file cannot exhaust the stack).
constexpr std::uint32_t MAX_DEPTH = 256;

// A null text becomes "DEFAULT" here, because building a std::string from a null pointer is
// undefined; callers therefore have one value to test for.
std::string IniText(const std::string& kFile, const char* pcSection, const char* pcKey)
{
    NiRefString kValue;
    GetINI_StringOrDefault(kValue, kFile.c_str(), pcSection, pcKey);
    return kValue.GetText() ? kValue.GetText() : MISSING;
}

std::string MapFolder()
{
    return g_pkAppPathManager ? g_pkAppPathManager->m_szMapPath : "";
}

// Works on its own copy, so the caller's text keeps its slashes; "a/b" comes back as "a\b".
std::string Slashes(std::string kText)
{
    for (char& c : kText)
        if (c == '/')
            c = '\\';
    return kText;
}

// Each search starts again at the front, so a part that forms when the two sides of a cut join is
// removed as well. pcPart must not be empty: an empty part is found at position 0 every time and
// the loop would not end.
void RemoveAll(std::string& kText, const char* pcPart)
{
    const std::size_t stLength = std::strlen(pcPart);
    for (std::size_t st = kText.find(pcPart); st != std::string::npos; st = kText.find(pcPart))
        kText.erase(st, stLength);
}

// Holds the texture loader's lock and clears the search folders when it goes, on every return.
class TextureFolderLock
{
public:
    TextureFolderLock() { NiSourceTexture::LockTextureCreation(); }
    ~TextureFolderLock() { Release(); }
    // May be called before the object goes out of scope; m_bHeld then turns the destructor's call
    // into a no-op, so the lock is given back once.
    void Release()
    {
        if (!m_bHeld)
            return;
        // The folders are cleared while the lock is still held, so whoever takes the lock next
        // does not start with this map's folders.
        NiSourceTexture::ClearSearchPaths();
        NiSourceTexture::UnlockTextureCreation();
        m_bHeld = false;
    }

private:
    bool m_bHeld = true;
};

// Walks the object's controller chain and compares exact type names. Morphing rewrites vertices
// and a UV controller rewrites texture coordinates, so such a shape must not be marked static by
// PrecacheBelow. The object must not be null.
bool HasAnimatedGeometry(const NiAVObject* pkObject)
{
    for (const NiTimeController* pkController = pkObject->GetControllers(); pkController;
         pkController = pkController->GetNext())
    {
        const char* pcName = pkController->GetTypeRecord()->GetName();
        if (std::strcmp(pcName, "NiGeomMorpherController") == 0 || std::strcmp(pcName, "NiUVController") == 0)
            return true;
    }
    return false;
}

void PrecacheBelow(NiAVObject* pkObject, std::uint32_t uiDepth)
{
    // A node's child array can have empty slots, so null is a normal input here and not an error.
    // The depth starts at 0, which means levels 0 to 256 are handled and level 257 ends the walk.
    if (!pkObject || uiDepth > MAX_DEPTH)
        return;
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            PrecacheBelow(pkNode->GetAt(i), uiDepth + 1);
        return;
    }
    auto* pkGeometry = NiCastTo<NiTriBasedGeom>(pkObject);
    if (!pkGeometry || HasAnimatedGeometry(pkGeometry) || !pkGeometry->GetModelData())
        return;
    // The consistency is set before the precache call, so the renderer sees the data as static
    // when it takes it. Without a renderer the mark is still made.
    pkGeometry->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->PrecacheGeometry(pkGeometry, 0, 0);
}

// Finds a group by substring: with a group called X, a node named "a_X_01" becomes "root_X".
// Groups are tried in index order, so the lowest index wins when a name contains two. A second run
// leaves the names as they are, since "root_X" again matches X.
void NameGroupsBelow(NiAVObject* pkObject, std::uint32_t uiDepth)
{
    NiNode* pkNode = NiCastTo<NiNode>(pkObject);
    if (!pkNode || uiDepth > MAX_DEPTH)
        return;
    const char* pcName = pkNode->GetName().GetString();
    // A node without a name skips this loop but still has its children searched below.
    for (int32_t iGroup = 0; pcName && iGroup < CAppSceneBase::GROUP_COUNT; ++iGroup)
    {
        const std::string kGroup = CAppSceneBase::GetGroupName(iGroup);
        if (std::strstr(pcName, ("_" + kGroup).c_str()))
        {
            pkNode->SetName(("root_" + kGroup).c_str());
            return;
        }
    }
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        NameGroupsBelow(pkNode->GetAt(i), uiDepth + 1);
}

// A fresh texture of the same file for a light map ("CompleteMap" in its name), else the texture itself.
NiTexture* ReloadedLightMap(NiTexture* pkTexture)
{
    // Textures that are not source textures have no file to read again; they leave pkSource null
    // and are handed back unchanged.
    auto* pkSource = NiCastTo<NiSourceTexture>(pkTexture);
    const char* pcFile = pkSource ? pkSource->GetFileName().GetString() : nullptr;
    if (!pcFile || !std::strstr(pcFile, "CompleteMap"))
        return pkTexture;
    // The old texture's format preferences are passed on, so the new one is requested in the same
    // format. If creation fails, the old texture stays in use.
    NiSourceTexture* pkNew = NiSourceTexture::Create(pcFile, pkSource->GetFormatPrefs());
    return pkNew ? pkNew : pkTexture;
}

void ReloadLightMapsBelow(NiAVObject* pkObject, std::uint32_t uiDepth)
{
    if (!pkObject || uiDepth > MAX_DEPTH)
        return;
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            ReloadLightMapsBelow(pkNode->GetAt(i), uiDepth + 1);
        return;
    }
    auto* pkGeometry = NiCastTo<NiGeometry>(pkObject);
    auto* pkTexturing =
        pkGeometry ? NiCastTo<NiTexturingProperty>(pkGeometry->FindProperty(NiProperty::TEXTURING)) : nullptr;
    if (!pkTexturing)
        return;
    // Shapes with shader maps have those replaced and return here, leaving the base map alone; the
    // base map is looked at when the shader map count is 0.
    if (pkTexturing->GetShaderMapCount() > 0)
    {
        for (std::uint32_t i = 0; i < pkTexturing->GetShaderMapCount(); ++i)
            if (NiTexturingProperty::ShaderMap* pkMap = pkTexturing->GetShaderMap(i))
                pkMap->SetTexture(ReloadedLightMap(pkMap->GetTexture()));
        return;
    }
    if (NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap())
    {
        pkBase->SetTexture(ReloadedLightMap(pkBase->GetTexture()));
        // The shape's property state is rebuilt after its base map changed. The shader map branch
        // does not do this itself; in LoadMap the rebuild from the root in FinishMap follows.
        pkGeometry->RebuildPropertyState();
    }
}

// Depth-first search in child order, so the first of several cameras with the same name is found.
// The comparison is exact, including case.
NiCamera* FindCamera(NiAVObject* pkObject, const char* pcName, std::uint32_t uiDepth)
{
    if (!pkObject || uiDepth > MAX_DEPTH)
        return nullptr;
    auto* pkCamera = NiCastTo<NiCamera>(pkObject);
    if (pkCamera && pkCamera->GetName().GetString() && std::strcmp(pkCamera->GetName().GetString(), pcName) == 0)
        return pkCamera;
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            if (NiCamera* pkFound = FindCamera(pkNode->GetAt(i), pcName, uiDepth + 1))
                return pkFound;
    return nullptr;
}
} // namespace

CAppMapLoader* CAppMapLoader::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppMapLoader;
    return ms_pkInstance;
}

CAppMapLoader::CAppMapLoader() : m_pkStream(std::make_unique<NiObjectStream>())
{
    // Registers the object itself, so a loader constructed directly is also the one GetInstance
    // returns, and no second one is made.
    ms_pkInstance = this;
}

CAppMapLoader::~CAppMapLoader()
{
    // The loader thread may still be reading into m_pkStream, which is destroyed right after this
    // body; the wait has to come first.
    CancelBackgroundLoad();
}

std::string CAppMapLoader::GetQualityFolder() const
{
    if (!g_pkAppPathManager)
        return "";
    return m_iTextureDetail != 0 ? g_pkAppPathManager->m_szMapTexturePath : g_pkAppPathManager->m_szMapTextureLowPath;
}

std::string CAppMapLoader::GetSettingsFile() const
{
    return m_pkCurrent ? std::string(m_pkCurrent->GetFolder()) + m_pkCurrent->GetFileName() + ".ini" : "";
}

std::string CAppMapLoader::GetResourceRedirect(const CAppMapInfo* pkRecord)
{
    if (!pkRecord)
        return MISSING;
    return IniText(std::string(pkRecord->GetFolder()) + pkRecord->GetFileName() + ".ini", "MAP_RES", "NAME");
}

// With NAME "foo" and suffix ".nif" the result is "<map folder>map_foo\map_foo.nif"; without a
// redirect it is the record's own folder and file name plus the suffix. The record must not be
// null, as the second form reads it.
std::string CAppMapLoader::GetMapResourceFile(const CAppMapInfo* pkRecord, const char* pcSuffix)
{
    const std::string kName = GetResourceRedirect(pkRecord);
    if (kName != MISSING)
        return MapFolder() + "map_" + kName + "\\map_" + kName + pcSuffix;
    return std::string(pkRecord->GetFolder()) + pkRecord->GetFileName() + pcSuffix;
}

void CAppMapLoader::ShowError(const char* pcFormat, const char* pcName) const
{
    // The formats are UTF-8 text of the source; the message box takes code-page text, as the name is.
    char acText[512];
    // The format must hold exactly one %s for pcName. Longer texts are cut to the 512-byte buffer,
    // and the converted format lives until the call has finished.
    std::snprintf(acText, sizeof acText, Utf8ToSystemText(pcFormat).c_str(), pcName);
    MessageBoxA(nullptr, acText, "ERROR", MB_OK);
}

// AddCommonTexturePaths and RemoveAdditionalTexturePaths share this walk so that both produce
// identical folder texts. That holds as long as the current record and the texture detail do not
// change between adding and removing.
void CAppMapLoader::ForEachAdditionalPath(void (*pfnApply)(const char*)) const
{
    if (!m_pkCurrent)
        return;
    const std::string kSettings = GetSettingsFile();
    const std::string kQuality = GetQualityFolder();
    const std::int32_t iCount = GetINI_Int(kSettings.c_str(), "ADDITIONAL_PATH", "COUNT", 0);
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        char acKey[32];
        // The count runs down: with COUNT 3 the keys are PATH_3, PATH_2 and PATH_1. A missing key
        // is skipped and the rest still apply.
        std::snprintf(acKey, sizeof acKey, "PATH_%d", iCount - i);
        char acValue[1024];
        if (!GetINI_String(kSettings.c_str(), "ADDITIONAL_PATH", acKey, acValue, sizeof acValue, g_szIniMissingValue))
            continue;
        const std::string kValue = acValue;
        // A 12-character value keeps its last 3 characters behind the quality folder. A value of 9
        // characters or fewer leaves the quality folder itself.
        const std::string kFolder = Slashes(kQuality + (kValue.size() > PATH_PREFIX ? kValue.substr(PATH_PREFIX) : ""));
        pfnApply(kFolder.c_str());
    }
}

void CAppMapLoader::AddCommonTexturePaths()
{
    if (!m_pkCurrent)
        return;
    // Folders of the previous map go first, so a texture of the same name there cannot be picked
    // up. "Common\" is then added ahead of the numbered folders.
    NiSourceTexture::ClearSearchPaths();
    NiSourceTexture::AddSearchPath((GetQualityFolder() + "Common\\").c_str());
    ForEachAdditionalPath(&NiSourceTexture::AddSearchPath);
}

void CAppMapLoader::RemoveAdditionalTexturePaths()
{
    ForEachAdditionalPath(&NiSourceTexture::RemoveSearchPath);
}

bool CAppMapLoader::LoadMap(const char* pcResName, bool bForce)
{
    CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
    CAppMapInfo* pkRecord = pcResName ? pkTable->FindByName(pcResName) : nullptr;
    if (!pkRecord)
    {
        ShowError("%s 의 맵정보가 없습니다.", pcResName ? pcResName : "");
        return false;
    }
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstance();
    // The map that is already current is not read again unless forced; the water scene is attached
    // anew and the ocean type written, and the call counts as a success.
    if (pkRecord == pkTable->FindById(pkTable->GetCurrentMapID()) && !bForce)
    {
        if (CAppSceneBase* pkScene = pkScenes->GetCurrentScene())
            CAppWaterManager::GetInstance()->AttachWaterScene(pkScene->GetGroupNode(CAppSceneBase::GROUP_WATER));
        if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
            if (CAppDataItem* pkOcean = pkRegistry->Find("DID_OCEAN_TYPE"))
                pkOcean->SetIntValue(static_cast<std::uint32_t>(pkRecord->GetOceanType()));
        return true;
    }

    // The old scene is released and the table switched before the new file is read, so a failure
    // further down does not bring the old map back. m_pkCurrent must be set before
    // AddCommonTexturePaths, which does nothing without it.
    pkScenes->ReleaseScene();
    pkTable->SetCurrentMap(pcResName);
    m_pkCurrent = pkRecord;

    // Declared outside the block because the stream dies at the block's end; this reference keeps
    // the root alive for FinishMap.
    NiRefPtr<NiNode> spRoot;
    {
        TextureFolderLock kLock;
        AddCommonTexturePaths();
        const std::string kSceneFile = GetMapResourceFile(pkRecord, ".nif");
        NiObjectStream kStream;
        if (!kStream.Load(kSceneFile.c_str()) || kStream.GetObjectCount() == 0)
            return false;
        spRoot = NiCastTo<NiNode>(kStream.GetObjectAt(0));
        if (!spRoot)
            return false;
        if (pkRecord->GetType() == 2)
        {
            // The common folders are dropped so that the light maps are looked up in the LIGHT
            // folder alone.
            NiSourceTexture::ClearSearchPaths();
            const std::string kLight = IniText(GetSettingsFile(), "MAP_RES", "LIGHT");
            if (kLight != MISSING)
            {
                // The LIGHT folder lies beside the texture folder, not in it: a quality folder
                // "D\Textures\" with LIGHT "x" gives "D\x\". Both names are removed because either
                // detail level may be set.
                std::string kFolder = Slashes(GetQualityFolder());
                RemoveAll(kFolder, "Textures\\");
                RemoveAll(kFolder, "Textures_Low\\");
                NiSourceTexture::AddSearchPath(Slashes(kFolder + kLight + "\\").c_str());
                ReloadLightMaps(spRoot);
            }
        }
        NameGroupNodes(spRoot);
        kLock.Release();
    }

    if (!FinishMap(spRoot, pkRecord))
        return false;
    // A redirected map takes the portals of "map_<NAME>", in line with its scene and mesh;
    // otherwise the resource name is used. The portals come last and their result is the result of
    // the whole load.
    const std::string kRedirect = GetResourceRedirect(pkRecord);
    const std::string kPortalMap = kRedirect != MISSING ? "map_" + kRedirect : std::string(pcResName);
    return CAppPortalSystem::GetInstance()->LoadPortals(kPortalMap.c_str());
}

bool CAppMapLoader::FinishMap(NiNode* pkRoot, const CAppMapInfo* pkRecord)
{
    if (!pkRoot || !pkRecord)
        return false;
    // A freshly read tree has no current world transforms or attached property and effect states;
    // they are computed before the scene object and the cameras use the root.
    pkRoot->Update(0.0f);
    pkRoot->RebuildPropertyState();
    pkRoot->RebuildEffectState();
    CAppSceneBase* pkScene = CAppSceneBase::Create(pkRecord, pkRoot);
    if (!pkScene)
        return false;
    pkScene->Init();
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    // The target camera keeps its heading except in world type 2. This runs before SetScene, so
    // the cameras already belong to the new root when the scene becomes current.
    RebuildCameras(pkRoot, kHooks.GetWorldType() != 2);
    CAppSceneManager::GetInstance()->SetScene(pkScene);
    // A land scene loaded its collision file while it was made; its walls become the hidden outline lines.
    if (pkRecord->GetType() != SEA_MAP_TYPE)
        pkScene->BuildCollisionLines();

    // Effects and monster data come from the record itself, while the mesh below follows the
    // redirect.
    kHooks.LoadGroundEffects((std::string(pkRecord->GetFolder()) + pkRecord->GetFileName() + "_effect.dat").c_str());
    kHooks.LoadMonsterData(pkRecord->GetMapFolder());

    CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    // By this point the scene manager already has the scene, so a false answer here means a
    // missing mesh and not a missing scene.
    if (!pkPaths || !pkPaths->LoadMesh(GetMapResourceFile(pkRecord, ".xml").c_str()))
        return false;
    pkRoot->Update(0.0f);
    pkRoot->RebuildPropertyState();
    pkRoot->RebuildEffectState();
    return true;
}

void CAppMapLoader::PlayMapSound(const char* pcResName)
{
    CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer();
    if (!pkSound || !pcResName)
        return;
    // Effect sounds stop on every call that gets this far, even for the map already playing; the
    // music and placed sounds are touched after the name check below.
    CAppSoundManager::EmptyGroup(pkSound->GetEffectGroup());
    pkSound->SetPositionalCount(0);
    const char* pcCurrent = pkSound->GetSoundMapName().GetText();
    if (pcCurrent && std::strcmp(pcCurrent, pcResName) == 0)
        return;
    CAppSoundManager::EmptyGroup(pkSound->GetPlacedGroup());
    pkSound->ClearBackgroundMusic(true);
    pkSound->ClearAmbience(true);
    // The name is stored before the record is looked up. For an unknown map the old sounds are
    // already stopped and nothing new starts.
    pkSound->GetSoundMapName() = NiRefString(pcResName);
    if (CAppEnvironmentSoundManager* pkEnvironment = CAppEnvironmentSoundManager::GetInstancePointer())
        pkEnvironment->ClearPrototypes();
    CAppMapInfo* pkRecord = CAppMapInfoTable::GetInstance()->FindByName(pcResName);
    if (!pkRecord)
        return;
    pkSound->LoadSoundPlacement((std::string(pkRecord->GetFolder()) + pkRecord->GetFileName() + "_sound.dat").c_str());
    CAppMapInfoTable::GetInstance()->PlayAreaBgm(pkRecord->GetAreaCode());
    CAppMapInfoTable::GetInstance()->PlayAreaEffects(pkRecord->GetAreaCode());
}

bool CAppMapLoader::PrepareMap(const char* pcResName)
{
    CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
    CAppMapInfo* pkRecord = pcResName ? pkTable->FindByName(pcResName) : nullptr;
    if (!pkRecord)
    {
        ShowError("%s 의 맵정보가 없습니다.", pcResName ? pcResName : "");
        return false;
    }
    // The one stream is reused, so an earlier read has to be finished and dropped before
    // m_pkCurrent changes and a new read begins.
    CancelBackgroundLoad();
    m_pkCurrent = pkRecord;
    if (!m_pkStream->BackgroundLoadBegin(GetMapResourceFile(pkRecord, ".nif").c_str()))
        return false;
    CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    // The mesh is loaded on this thread while the scene file is being read. If it fails, the
    // running read must be waited for and dropped before returning.
    if (!pkPaths || !pkPaths->LoadMesh(GetMapResourceFile(pkRecord, ".xml").c_str()))
    {
        ShowError("%s 의 네비게이션 메쉬가 없습니다.", pcResName);
        CancelBackgroundLoad();
        return false;
    }
    // Set after both the read and the mesh have succeeded; PollBackgroundLoad builds a map just
    // when this flag is up.
    m_bBackgroundLoading = true;
    pkTable->SetCurrentMap(pcResName);
    return true;
}

std::uint32_t CAppMapLoader::PollBackgroundLoad()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::uint32_t uiStatus = m_pkStream->BackgroundLoadPoll(nullptr);
    // Returns the bare status while the read is running, and also when the stream is idle with
    // nothing waiting to be built.
    if (uiStatus != NiObjectStream::IDLE || !m_bBackgroundLoading)
        return uiStatus;
    // Cleared before the build, so the next poll of the idle stream does not build the same map a
    // second time.
    m_bBackgroundLoading = false;
    NiNode* pkRoot = m_pkStream->GetObjectCount() > 0 ? NiCastTo<NiNode>(m_pkStream->GetObjectAt(0)) : nullptr;
    if (pkRoot && m_pkStream->BackgroundLoadGetResult())
    {
        NameGroupNodes(pkRoot);
        FinishMap(pkRoot, m_pkCurrent);
    }
    return uiStatus;
}

void CAppMapLoader::CancelBackgroundLoad()
{
    // The stream's read cannot be stopped half way: wait for it, then drop what it read.
    while (m_pkStream && m_pkStream->BackgroundLoadPoll(nullptr) != NiObjectStream::IDLE)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // With the flag down, a later poll cannot try to build from the objects dropped here.
    m_bBackgroundLoading = false;
    ReleaseStream();
}

// Does nothing while a read is running, because the loader thread may still be filling the object
// list. Removing the objects drops the stream's references; a root held by others lives on.
void CAppMapLoader::ReleaseStream()
{
    if (m_pkStream && m_pkStream->BackgroundLoadPoll(nullptr) == NiObjectStream::IDLE)
        m_pkStream->RemoveAllObjects();
}

void CAppMapLoader::PrecacheStaticGeometry(NiAVObject* pkObject)
{
    PrecacheBelow(pkObject, 0);
}

void CAppMapLoader::NameGroupNodes(NiAVObject* pkObject)
{
    NameGroupsBelow(pkObject, 0);
}

void CAppMapLoader::ReloadLightMaps(NiAVObject* pkObject)
{
    ReloadLightMapsBelow(pkObject, 0);
}

void CAppMapLoader::RebuildCameras(NiNode* pkRoot, bool bKeepHeading)
{
    // The map's cameras: the target camera (current) that the stage later points at the player and a free camera
    // starting where the target camera stands. The scene's own cameras stay out of the list: a free camera would
    // take its engine camera's transform, and the login, barracks and dock views select those cameras by name
    // from the scene with their transforms as the map file placed them.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    // The manager is emptied first so that no camera of the previous map's tree stays in the list.
    pkCameras->RemoveAll();
    pkCameras->AddTargetCamera(pkRoot, bKeepHeading);
    CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
    NiCamera* pkSource = pkTarget ? pkTarget->GetNiCamera() : nullptr;
    if (!pkSource)
        return;
    NiRefPtr<NiCamera> spCopy = NiCastTo<NiCamera>(pkSource->Clone());
    if (!spCopy)
        return;
    spCopy->SetRotate(pkSource->GetRotate());
    // Brings the copy's world transform up to date before the manager receives it, since cloning
    // and SetRotate change local values.
    spCopy->Update(0.0f);
    pkCameras->AddSceneCamera(spCopy);
}

// Searches the scene tree from its world root and not the camera manager's list, because
// RebuildCameras leaves the scene's own cameras out of that list. If nothing is found, the current
// camera stays.
bool CAppMapLoader::SelectSceneCamera(const char* pcName)
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    NiCamera* pkCamera = pkScene && pcName ? FindCamera(pkScene->GetWorldRoot(), pcName, 0) : nullptr;
    if (!pkCamera)
        return false;
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(pkCamera);
    return true;
}
