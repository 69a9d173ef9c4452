// sceneseeds: writes the scene fuzzer's seed files with the engine's own writer.
//
//   sceneseeds FOLDER
//
// Seeds: one file per registered class under its own name (an object of that class, placed where a scene holds one:
// scene objects under a root node, properties and extra data on it, a palette over it, anything else beside it as a
// top-level object), one file holding all of them together, a palette whose scene is not a top-level object, files
// whose references close cycles, scenes nested up to the reader's depth limit and one level beyond, a skinned setup
// with additional geometry data, the older screen-space classes, the demo scene files, the demo particle fountain
// and a mesh particle scene. The skinned and screen-space seeds are loaded back before they are written. Every library
// whose classes should be seeded registers itself in StartLibraries: its classes then get seeds as well. Exit code 0 on
// success, 1 when a seed cannot be built or written, 2 on usage.
#include "AnimationFixtures.h"
#include "BSplineFixtures.h"
#include "CollisionSceneSeeds.h"
#include "LegacyControllerFixtures.h"
#include "ParticleFixtures.h"
#include "SceneDemo.h"
#include "SceneDemoParticles.h"
#include "ScreenGeometryFileWriter.h"
#include "SkinFixture.h"
#include "ToolUsage.h"

#include "NiAVObject.h"
#include "NiAdditionalGeometryData.h"
#include "NiAnimationLibrary.h"
#include "NiAudioLibrary.h"
#include "NiCollisionLibrary.h"
#include "NiDefaultAVObjectPalette.h"
#include "NiDynamicEffect.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiExtraData.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiMeshPSysData.h"
#include "NiMeshParticleSystem.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPSysMeshEmitter.h"
#include "NiPSysMeshUpdateModifier.h"
#include "NiParticleLibrary.h"
#include "NiPortalLibrary.h"
#include "NiProperty.h"
#include "NiRoom.h"
#include "NiRoomGroup.h"
#include "NiScreenGeometry.h"
#include "NiScreenGeometryData.h"
#include "NiScreenPolygon.h"
#include "NiScreenSpaceCamera.h"
#include "NiSkinPartition.h"
#include "NiTriShapeData.h"
#include "NiVector3.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: sceneseeds FOLDER\n"
                              "Writes the scene fuzzer's seed files into FOLDER.\n"
                              "No options.\n";

namespace
{
using Seed = std::pair<std::string, std::vector<std::uint8_t>>;

void StartLibraries()
{
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiParticleLibrary::Register();
    NiCollisionLibrary::Register();
    NiAudioLibrary::Register();
    NiPortalLibrary::Register();
    NiEngineStartup();
}

// Classes whose factory answers nothing (an abstract base the reader refuses): seeded with an object of a concrete
// class saved under their name, so the reader's refusal is exercised.
const char* StandInClass(const std::string& kClass)
{
    return kClass == "NiAudioSource" ? "NiMilesSource" : nullptr;
}

std::vector<std::string> RegisteredClasses()
{
    const std::uint32_t uiCount = NiObjectStream::GetClassFactoryNames(nullptr, 0);
    std::vector<const char*> kNames(uiCount);
    NiObjectStream::GetClassFactoryNames(kNames.data(), uiCount);
    std::vector<std::string> kClasses;
    for (const char* pcName : kNames)
    {
        if (pcName)
            kClasses.emplace_back(pcName);
    }
    std::sort(kClasses.begin(), kClasses.end());
    return kClasses;
}

std::vector<std::uint8_t> SaveTops(const std::vector<NiObject*>& kTops)
{
    return SaveSceneObjects(kTops);
}

// Puts an object of a class where a scene holds one; objects that belong nowhere in the tree join kTops.
void PlaceObject(NiNode* pkRoot, NiObject* pkObject, const std::string& kClass, std::vector<NiObject*>& kTops)
{
    if (auto* pkScene = NiCastTo<NiAVObject>(pkObject))
    {
        pkScene->SetName(kClass.c_str());
        pkRoot->AddChildNode(pkScene);
        if (auto* pkEffect = NiCastTo<NiDynamicEffect>(pkObject))
            pkRoot->AddEffect(pkEffect);
    }
    else if (auto* pkProperty = NiCastTo<NiProperty>(pkObject))
    {
        pkRoot->AddRenderProperty(pkProperty);
    }
    else if (auto* pkExtra = NiCastTo<NiExtraData>(pkObject))
    {
        pkRoot->AddExtraData(NiInternedString(kClass.c_str()), pkExtra);
    }
    else
    {
        if (auto* pkPalette = NiCastTo<NiDefaultAVObjectPalette>(pkObject))
            pkPalette->SetSceneRoot(pkRoot);
        kTops.push_back(pkObject);
    }
}

// Renames a class in a saved file's class table: the first length-prefixed copy of the name, which the class table
// holds before any object. Classes that save under another class's name are reached through their own name so.
bool RenameSavedClass(std::vector<std::uint8_t>& kBytes, const char* pcSaved, const std::string& kClass)
{
    const auto Prefixed = [](const std::string& kName)
    {
        std::vector<std::uint8_t> kOut(4 + kName.size());
        const auto uiLength = static_cast<std::uint32_t>(kName.size());
        for (int i = 0; i < 4; i++)
            kOut[i] = static_cast<std::uint8_t>(uiLength >> (8 * i));
        std::memcpy(kOut.data() + 4, kName.data(), kName.size());
        return kOut;
    };
    const std::vector<std::uint8_t> kOld = Prefixed(pcSaved);
    const auto kAt = std::search(kBytes.begin(), kBytes.end(), kOld.begin(), kOld.end());
    if (kAt == kBytes.end())
        return false;
    const std::vector<std::uint8_t> kNew = Prefixed(kClass);
    const auto kEnd = kBytes.erase(kAt, kAt + static_cast<std::ptrdiff_t>(kOld.size()));
    kBytes.insert(kEnd, kNew.begin(), kNew.end());
    return true;
}

// Seeds of the registered classes: one file per class and one with every class.
bool AddClassSeeds(std::vector<Seed>& kSeeds)
{
    NiRefPtr<NiNode> spAll = new NiNode;
    spAll->SetName("root");
    std::vector<NiRefPtr<NiObject>> kKeep;
    std::vector<NiObject*> kAllTops = {spAll};
    for (const std::string& kClass : RegisteredClasses())
    {
        NiObjectStream::CreateFunction pfnCreate = NiObjectStream::GetClassFactory(kClass.c_str());
        if (const char* pcStandIn = StandInClass(kClass))
            pfnCreate = NiObjectStream::GetClassFactory(pcStandIn);
        bool bLoads = true;
        for (int iCopy = 0; iCopy < 2; iCopy++)
        {
            NiRefPtr<NiObject> spObject = pfnCreate ? pfnCreate() : nullptr;
            if (!spObject)
            {
                std::fprintf(stderr, "sceneseeds: cannot create %s\n", kClass.c_str());
                return false;
            }
            kKeep.push_back(spObject);
            if (iCopy == 1)
            {
                if (bLoads)
                    PlaceObject(spAll, spObject, kClass, kAllTops);
                continue;
            }
            NiRefPtr<NiNode> spRoot = new NiNode;
            spRoot->SetName("root");
            std::vector<NiObject*> kTops = {spRoot};
            PlaceObject(spRoot, spObject, kClass, kTops);
            kSeeds.emplace_back("class_" + kClass + ".nif", SaveTops(kTops));
            std::vector<std::uint8_t>& kBytes = kSeeds.back().second;
            const char* pcSaved = spObject->GetStreamTypeRecord()->GetName();
            if (kClass != pcSaved && !RenameSavedClass(kBytes, pcSaved, kClass))
            {
                std::fprintf(stderr, "sceneseeds: %s saved without its class name %s\n", kClass.c_str(), pcSaved);
                return false;
            }
            // A default object the reader refuses still seeds its class reader, but stays out of the joint file.
            NiObjectStream kCheck;
            bLoads = kCheck.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
            if (!bLoads)
                std::fprintf(stderr, "sceneseeds: note: a default %s does not load back: %s\n", kClass.c_str(),
                             kCheck.GetMessage());
        }
    }
    kSeeds.emplace_back("all_classes.nif", SaveTops(kAllTops));
    return true;
}

// A palette over a scene that the file does not list as top-level: the stream releases the scene after the load.
void AddPaletteSeed(std::vector<Seed>& kSeeds)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("root");
    NiRefPtr<NiNode> spChild = new NiNode;
    spChild->SetName("child");
    spRoot->AddChildNode(spChild);
    NiRefPtr<NiDefaultAVObjectPalette> spPalette = new NiDefaultAVObjectPalette(spRoot);
    spPalette->FindObject("child");
    std::vector<std::uint8_t> kBytes = SaveTops({spPalette, spRoot});
    // The top-level list ends the file (count, then the links): keep the palette alone in it.
    if (kBytes.size() >= 12)
    {
        const std::uint32_t uiOne = 1;
        std::memcpy(kBytes.data() + kBytes.size() - 12, &uiOne, 4);
        kBytes.erase(kBytes.end() - 4, kBytes.end());
    }
    kSeeds.emplace_back("palette_scene_released.nif", kBytes);
}

// A chain of nodes uiLevels deep, taken apart from the bottom afterwards (no recursion through every level).
void AddDeepSeed(std::vector<Seed>& kSeeds, const char* pcName, std::uint32_t uiLevels)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkLast = spRoot;
    for (std::uint32_t i = 1; i < uiLevels; i++)
    {
        NiNode* pkNode = new NiNode;
        pkLast->AddChildNode(pkNode);
        pkLast = pkNode;
    }
    pkLast->SetName("deepest");
    kSeeds.emplace_back(pcName, SaveTops({spRoot}));
    while (pkLast != spRoot)
    {
        NiNode* pkParent = pkLast->GetParent();
        pkParent->RemoveChildNode(pkLast);
        pkLast = pkParent;
    }
}

// Files whose references close cycles: a node that is its own child, a room that lists its own group, and a
// self-child node followed by a node whose child link names no object (the load fails after the cycle formed).
// The writer saves such structures as they stand; they are taken apart afterwards.
bool AddCycleSeeds(std::vector<Seed>& kSeeds)
{
    NiRefPtr<NiNode> spSelf = new NiNode;
    spSelf->SetName("root");
    spSelf->AddChildNode(spSelf);
    kSeeds.emplace_back("cycle_self_child.nif", SaveTops({spSelf}));

    NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
    spGroup->SetName("root");
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    spGroup->AddChildNode(spRoom);
    spGroup->AddRoom(spRoom);
    spRoom->AddFirstObject(spGroup);
    kSeeds.emplace_back("cycle_room_lists_group.nif", SaveTops({spGroup}));
    spRoom->DropHeldLinks();
    spGroup->DropHeldLinks();

    NiRefPtr<NiNode> spSecond = new NiNode;
    spSecond->AddChildNode(new NiNode);
    std::vector<std::uint8_t> kBytes = SaveTops({spSelf, spSecond});
    spSelf->RemoveChildNode(spSelf);
    // Objects 0 (the self-child), 1 (the second node) and 2 (its child) end just before the top-level list;
    // the second node's body ends with its child link and its effect count.
    NiObjectStream kLayout;
    kLayout.SetInspection(true);
    NiObjectStream::InspectedObject kLast;
    // Refused (the cycle), but every object is read and inspected.
    kLayout.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
    if (kLayout.GetInspectedObjectCount() != 3 || !kLayout.GetInspectedObject(2, kLast) ||
        kBytes.size() < 12 + kLast.uiSize + 8)
    {
        std::fprintf(stderr, "sceneseeds: the cycle seed does not have the expected layout\n");
        return false;
    }
    const std::size_t uiLink = kBytes.size() - 12 - kLast.uiSize - 8;
    std::uint32_t uiChild = 0;
    std::memcpy(&uiChild, kBytes.data() + uiLink, 4);
    if (uiChild != 2)
    {
        std::fprintf(stderr, "sceneseeds: the cycle seed's child link is not where expected\n");
        return false;
    }
    const std::uint32_t uiNowhere = 0x7FFFFFF0;
    std::memcpy(kBytes.data() + uiLink, &uiNowhere, 4);
    kSeeds.emplace_back("cycle_then_bad_link.nif", kBytes);
    return true;
}

// Saves the objects as top-level objects and loads the file back: an empty result when either fails.
std::vector<std::uint8_t> SaveCheckedTops(const char* pcName, const std::vector<NiObject*>& kTops)
{
    std::vector<std::uint8_t> kBytes = SaveTops(kTops);
    NiObjectStream kCheck;
    if (kBytes.empty() || !kCheck.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size())) ||
        kCheck.GetObjectCount() != kTops.size())
    {
        std::fprintf(stderr, "sceneseeds: %s does not load back: %s\n", pcName, kCheck.GetMessage());
        return {};
    }
    if (!kCheck.GetObjectAt(0)->EqualsObject(kTops[0]))
    {
        std::fprintf(stderr, "sceneseeds: %s loads back as another object\n", pcName);
        return {};
    }
    return kBytes;
}

// A skinned setup (instance, skin data, a partition built from a one-triangle mesh, root and bones) and additional
// geometry data with two streams.
bool AddSkinSeed(std::vector<Seed>& kSeeds)
{
    TwoBoneSkin kSkin;
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(3 * sizeof(NiVector3)));
    pkVertex[0] = NiVector3(1, 2, 3);
    pkVertex[1] = NiVector3(0, 0, 0);
    pkVertex[2] = NiVector3(0, 1, 0);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    NiRefPtr<NiTriShapeData> spMesh = new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
    const NiSkinData::BoneVertData akBone1[] = {{0, 0.75f}, {1, 1.0f}, {2, 1.0f}};
    kSkin.m_spData->SetBoneVertData(1, akBone1, 3);
    const NiSkinData::BoneVertData akBone0[] = {{0, 0.25f}};
    kSkin.m_spData->SetBoneVertData(0, akBone0, 1);
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    if (!spPartition->MakePartitions(spMesh, kSkin.m_spData, 4, 2, false))
    {
        std::fprintf(stderr, "sceneseeds: the skin seed's partitions cannot be made\n");
        return false;
    }
    kSkin.m_spInstance->SetSkinPartition(spPartition);

    NiRefPtr<NiAdditionalGeometryData> spExtra = new NiAdditionalGeometryData;
    spExtra->SetVertexCount(3);
    spExtra->SetDataStreamCount(2);
    spExtra->SetDataStream(0, NiAdditionalGeometryData::AGD_NITYPE_FLOAT2, 8, 36, 12, 0, 0, 2);
    spExtra->SetDataStream(1, NiAdditionalGeometryData::AGD_NITYPE_UBYTE4, 4, 36, 12, 0, 8, 0);
    const std::uint8_t aucBlock[36] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    spExtra->SetDataBlock(0, sizeof(aucBlock), aucBlock);

    const char* pcName = "skin_20.2.0.7.nif";
    kSeeds.emplace_back(pcName, SaveCheckedTops(pcName, {kSkin.m_spInstance, kSkin.m_spRoot, kSkin.m_spBone0,
                                                         kSkin.m_spBone1, spExtra}));
    return !kSeeds.back().second.empty();
}

// The older screen-space classes: a screen geometry over data with an empty element place, a screen polygon with a
// property state, and a screen-space camera. The data and the polygon have no setters: they load from bodies
// written by hand.
bool AddScreenSeed(std::vector<Seed>& kSeeds)
{
    ScreenDataSpec kSpec;
    kSpec.kElements = {{4, true, true, 1}, {}, {3, true, false, 0}};
    NiObjectStream kDataStream;
    NiRefPtr<NiScreenGeometryData> spData =
        NiCastTo<NiScreenGeometryData>(LoadSceneBytes(kDataStream, ScreenDataFile(kSpec)).Get());
    const std::vector<std::uint8_t> kPolygonFile =
        BuildSceneFile(SCREEN_CURRENT_VERSION, {{"NiScreenPolygon", ScreenPolygonBody(4, true, true, {})}}, {}, {0});
    NiObjectStream kPolygonStream;
    NiRefPtr<NiScreenPolygon> spPolygon = NiCastTo<NiScreenPolygon>(LoadSceneBytes(kPolygonStream, kPolygonFile).Get());
    if (!spData || !spPolygon)
    {
        std::fprintf(stderr, "sceneseeds: the screen seed's objects do not load: %s %s\n", kDataStream.GetMessage(),
                     kPolygonStream.GetMessage());
        return false;
    }
    spPolygon->SetPropertyState(ScreenPolygonState());
    NiRefPtr<NiScreenGeometry> spShape = new NiScreenGeometry(spData);
    NiRefPtr<NiScreenSpaceCamera> spCamera = new NiScreenSpaceCamera;
    const char* pcName = "screen_20.2.0.7.nif";
    kSeeds.emplace_back(pcName, SaveCheckedTops(pcName, {spShape, spPolygon, spCamera}));
    return !kSeeds.back().second.empty();
}

bool WriteFile(const std::string& kPath, const std::vector<std::uint8_t>& kBytes)
{
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile)
        return false;
    const bool bWritten = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    return std::fclose(pkFile) == 0 && bWritten;
}

// The demo fountain run for 0.3 s from rand's first seed, so that its data holds live and pending particles.
void AddFountainSeed(std::vector<Seed>& kSeeds)
{
    NiRefPtr<NiNode> spFountain = BuildSceneDemoFountain(64);
    srand(1);
    RunSceneDemoFountain(spFountain, 0.3f, 0.1f, 4);
    LaunchSceneDemoFountain(spFountain, 0.35f, 3);
    kSeeds.emplace_back("particle_fountain.nif", SaveTops({spFountain}));
}

// Mesh particles: emitted from the faces of a demo mesh, each drawn as a copy of a small tree, with pools.
void AddMeshParticleSeed(std::vector<Seed>& kSeeds)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("mesh particles");
    NiTriShape* pkSource = new NiTriShape(MakeSceneDemoMeshData(8));
    pkSource->SetName("source");
    spRoot->AddChildNode(pkSource);
    auto* pkData = new NiMeshPSysData(16, NiPSysData::KEEP_ALL, 4);
    pkData->SetFillPoolsOnLoad(true);
    pkData->SetPoolCount(2);
    auto* pkSystem = new NiMeshParticleSystem(pkData, false);
    pkSystem->SetName("mesh system");
    spRoot->AddChildNode(pkSystem);
    auto* pkEmitter = new NiPSysMeshEmitter("Faces", 0);
    pkEmitter->m_eEmissionType = NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE;
    pkEmitter->m_fLaunchSpeed = 2.0f;
    pkEmitter->m_fLifetimeBase = 1.0f;
    pkEmitter->AddSourceMesh(pkSource);
    pkSystem->InsertModifier(pkEmitter);
    auto* pkMeshes = new NiPSysMeshUpdateModifier("Meshes", 6500);
    NiNode* pkTemplate = new NiNode;
    pkTemplate->AddChildNode(new NiTriShape(MakeSceneDemoMeshData(3)));
    pkMeshes->SetMeshAt(0, pkTemplate);
    pkSystem->InsertModifier(pkMeshes);
    pkSystem->InsertModifier(new NiPSysAgeDeathModifier("Age", 3000));
    pkSystem->InsertModifier(new NiPSysPositionModifier("Move", 6000));
    pkSystem->InsertModifier(new NiPSysBoundUpdateModifier("Bound", 7000));
    NiRefPtr<NiPSysUpdateCtlr> spUpdate = new NiPSysUpdateCtlr;
    spUpdate->SetTarget(pkSystem);
    spRoot->Update(0.0f);
    srand(1);
    const float afAges[4] = {0.0f, 0.0f, 0.1f, 0.2f};
    pkEmitter->LaunchParticles(0.0f, 4, afAges);
    spRoot->Update(0.25f);
    kSeeds.emplace_back("particle_meshes.nif", SaveTops({spRoot}));
}

int WriteSeeds(const char* pcFolder)
{
    std::vector<Seed> kSeeds = MakeSceneSeeds();
    if (!AddClassSeeds(kSeeds))
        return 1;
    AddPaletteSeed(kSeeds);
    if (!AddCycleSeeds(kSeeds))
        return 1;
    AddDeepSeed(kSeeds, "deep_at_limit.nif", NiObjectStream::MAX_SCENE_DEPTH);
    AddDeepSeed(kSeeds, "deep_beyond_limit.nif", NiObjectStream::MAX_SCENE_DEPTH + 1);
    if (!AddSkinSeed(kSeeds) || !AddScreenSeed(kSeeds))
        return 1;
    CollisionSceneSeeds::Add(kSeeds, [](NiObject* pkTop) { return SaveTops({pkTop}); });
    // Keyed interpolators and data of every key row, the older layouts of the animation classes and refused files.
    for (AnimationFixture& kFixture : AnimationFixtureFiles())
        kSeeds.emplace_back(kFixture.kName, std::move(kFixture.kFile));
    for (AnimationFixture& kFixture : BSplineFixtureFiles())
        kSeeds.emplace_back(kFixture.kName, std::move(kFixture.kFile));
    for (AnimationFixture& kFixture : LegacyControllerFixtureFiles())
        kSeeds.emplace_back(kFixture.kName, std::move(kFixture.kFile));
    // The particle fountain with live particles, and the older and refused forms of the particle data.
    AddFountainSeed(kSeeds);
    AddMeshParticleSeed(kSeeds);
    for (ParticleFixture& kFixture : ParticleFixtureFiles())
        kSeeds.emplace_back(kFixture.kName, std::move(kFixture.kFile));
    for (const Seed& kSeed : kSeeds)
    {
        const std::string kPath = std::string(pcFolder) + "/" + kSeed.first;
        if (kSeed.second.empty() || !WriteFile(kPath, kSeed.second))
        {
            std::fprintf(stderr, "sceneseeds: cannot write %s\n", kPath.c_str());
            return 1;
        }
    }
    std::printf("sceneseeds: %zu seeds written to %s\n", kSeeds.size(), pcFolder);
    return 0;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc != 2 || ppcArgv[1][0] == '-')
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    StartLibraries();
    const int iResult = WriteSeeds(ppcArgv[1]);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}
