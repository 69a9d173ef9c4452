// Actor models of a generated installation: the demo character (its skinned figure, animation file and
// animation-set file) written into the model folder of a character resource record, under the record's model
// name; optional extra child nodes on the model root. The actor animation set (WriteActorAnimationSet) is the
// same figure with the attach dummies and clips named as the game names its actions ("hand_idle_00" ...), which
// the game renumbers to 0-3, 10, 20, 40, 50 and 110-112, with the text keys of its events, and the model's
// "TextKeyEvent.xml" (two keys at one time). Used by the tests and tools/actorgen. Needs the path manager built and
// the data tables loaded.
#pragma once

#include "AppCharacterTables.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "DemoCharacter.h"
#include "ItemModelFixtures.h"
#include "KfmFileWriter.h"
#include "NiAnimationKeys.h"
#include "NiControllerSequence.h"
#include "NiNode.h"
#include "NiPixelData.h"
#include "NiSingleShaderMaterial.h"
#include "NiSourceTexture.h"
#include "NiStencilProperty.h"
#include "NiTextKeyExtraData.h"
#include "NiTexturingProperty.h"
#include "NiTransformController.h"
#include "NiTransformData.h"
#include "NiTransformInterpolator.h"
#include "NiTriShape.h"
#include "SceneFileWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ActorModelFixtures
{
inline const CAppCharacterResRecord* Resource(int32_t iType, int32_t iRecord)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables ? pkTables->GetCharacterResRecord(iType, static_cast<uint16_t>(iRecord)) : nullptr;
}

// The record's model folder (native separators), empty without a record or folder.
inline std::string ModelFolder(int32_t iType, int32_t iRecord)
{
    const CAppCharacterResRecord* pkResource = Resource(iType, iRecord);
    const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(iType) : nullptr;
    if (!pkResource || !pcFolder)
        return std::string();
    return ItemModelFixtures::Native(
        std::string(pcFolder) + ItemModelFixtures::FieldText(pkResource->m_acModel, sizeof(pkResource->m_acModel)) +
        "/");
}

inline bool WriteBytes(const std::string& kPath, const std::vector<uint8_t>& kBytes)
{
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    const bool bOk = pkFile && std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    if (pkFile)
        std::fclose(pkFile);
    return bOk;
}

// Makes the record's model folder; kFolder gets it (native), kModel the record's model name. False without one.
inline bool MakeModelFolder(int32_t iType, int32_t iRecord, std::string& kFolder, std::string& kModel)
{
    kFolder = ModelFolder(iType, iRecord);
    if (kFolder.empty())
        return false;
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const CAppCharacterResRecord* pkResource = Resource(iType, iRecord);
    kModel = ItemModelFixtures::FieldText(pkResource->m_acModel, sizeof(pkResource->m_acModel));
    return true;
}

inline bool WriteActorModel(int32_t iType, int32_t iRecord, const std::vector<const char*>& kExtraChildren = {})
{
    std::string kFolder, kModel;
    if (!MakeModelFolder(iType, iRecord, kFolder, kModel))
        return false;
    bool bOk = true;
    for (const DemoCharacterFile& kFile : DemoCharacterFiles())
    {
        std::string kName = kFile.m_kName;
        if (kName == "FigureBinary.kfm")
            continue;
        if (kName == "Figure.kfm")
            kName = kModel + ".kfm";
        std::vector<uint8_t> kBytes = kFile.m_kBytes;
        if (kName == "Figure.nif" && !kExtraChildren.empty())
        {
            NiRefPtr<NiNode> spRoot = DemoFigureModel();
            for (const char* pcChild : kExtraChildren)
            {
                NiNode* pkChild = new NiNode(0);
                pkChild->SetName(pcChild);
                spRoot->AddChildNode(pkChild);
            }
            kBytes = SaveSceneObjects({spRoot});
        }
        bOk = WriteBytes(kFolder + kName, kBytes) && bOk;
    }
    return bOk;
}
struct ActorActionClip
{
    const char* m_pcName;                               // parses to the id the game plays it under
    int32_t m_iId;                                      // that id
    std::vector<std::pair<const char*, float>> m_kKeys; // text keys besides "start" at 0 and "end" at 1
};

// The clips of the actor animation set, in file order.
inline const std::vector<ActorActionClip>& ActorActionClips()
{
    static const std::vector<ActorActionClip> s_kClips = {
        {"hand_idle_00", 0, {}},
        {"hand_idle_01", 1, {}},
        {"hand_idle_02", 2, {}},
        {"hand_idle_03", 3, {}},
        {"hand_walk_00", 10, {{"foot01", 0.25f}, {"foot02", 0.75f}}},
        {"hand_run_00", 20, {{"foot01", 0.25f}}},
        {"hand_die_00", 40, {}},
        {"hand_sit_00", 50, {}},
        {"hand_attack_00", 110, {{"impact01", 0.4f}, {"dash03", 0.4f}}},
        {"hand_attack_01", 111, {{"r_impact02", 0.5f}}},
        {"hand_attack_02", 112, {{"shot01", 0.3f}, {"impact01", 0.6f}}},
    };
    return s_kClips;
}

// The attach dummies the actor code looks for on every model.
inline const std::vector<const char*>& ActorDummyNames()
{
    static const std::vector<const char*> s_kDummies = {"head",   "camera",   "damage",   "buff",
                                                        "center", "R_hand01", "L_hand01", "fire1"};
    return s_kDummies;
}

// Where each dummy of ActorDummyNames sits on the figure (its head is at 24, its arms end at 13).
inline const std::vector<NiVector3>& ActorDummyPlaces()
{
    static const std::vector<NiVector3> s_kPlaces = {NiVector3(0.0f, 0.0f, 26.0f),  NiVector3(0.0f, 0.0f, 22.0f),
                                                     NiVector3(0.0f, 0.0f, 14.0f),  NiVector3(0.0f, 0.0f, 28.0f),
                                                     NiVector3(0.0f, 0.0f, 12.0f),  NiVector3(3.0f, 0.0f, 13.0f),
                                                     NiVector3(-3.0f, 0.0f, 13.0f), NiVector3(3.0f, -1.0f, 13.0f)};
    return s_kPlaces;
}

// The death clip's fall: "Pelvis" (the root bone, 10 above the feet) turns a quarter about y and drops to 3 above
// the ground, so the figure ends lying on its side.
constexpr int32_t ACTOR_DEATH_CLIP = 40;
constexpr float ACTOR_LYING_HEIGHT = 3.0f;

inline NiRefPtr<NiTransformController> ActorFallController()
{
    const NiKeyRoutines* pkTurnRow = NiKeyRow(PAYLOAD_ROTATION, LINKEY);
    NiTimedKey* pkTurns = pkTurnRow->AllocKeys(2);
    const NiKeyRoutines* pkDropRow = NiKeyRow(PAYLOAD_POINT3, LINKEY);
    NiTimedKey* pkDrops = pkDropRow->AllocKeys(2);
    for (uint32_t k = 0; k < 2; k++)
    {
        auto* pkTurn = reinterpret_cast<NiTimedQuat*>(NiKeyAt(pkTurns, k, pkTurnRow->KeyStride));
        pkTurn->m_fKeyTime = float(k);
        const float fHalf = 0.25f * 3.14159265f * float(k);
        pkTurn->m_kQuat = NiQuat(std::cos(fHalf), 0.0f, std::sin(fHalf), 0.0f);
        auto* pkDrop = reinterpret_cast<NiTimedPoint3*>(NiKeyAt(pkDrops, k, pkDropRow->KeyStride));
        pkDrop->m_fKeyTime = float(k);
        pkDrop->m_kPoint = NiVector3(0.0f, 0.0f, k == 0 ? 10.0f : ACTOR_LYING_HEIGHT);
    }
    for (const auto& [pkRow, pkKeys] : {std::pair{pkTurnRow, pkTurns}, std::pair{pkDropRow, pkDrops}})
        if (pkRow->PrepareDerived)
            pkRow->PrepareDerived(pkKeys, 2, pkRow->KeyStride);
    NiRefPtr<NiTransformData> spData = new NiTransformData;
    spData->ReplaceRotKeys(pkTurns, 2, LINKEY);
    spData->ReplacePosKeys(pkDrops, 2, LINKEY);
    NiRefPtr<NiTransformController> spController = new NiTransformController;
    spController->SetInterpolator(new NiTransformInterpolator(spData));
    return spController;
}

// One clip of one second with its text keys: the death clip falls and holds its end; the others loop turning
// "Spine" about y.
inline NiRefPtr<NiControllerSequence> ActorActionSequence(const ActorActionClip& kClip, float fAngle)
{
    NiRefPtr<NiControllerSequence> spClip = new NiControllerSequence(kClip.m_pcName, 1, 4);
    spClip->SetCycleType(kClip.m_iId == ACTOR_DEATH_CLIP ? NiTimeController::CLAMP : NiTimeController::LOOP);
    spClip->SetKeyTimes(0.0f, 1.0f);
    std::vector<NiTextKey> kKeys = {{0.0f, "start"}};
    for (const auto& [pcName, fTime] : kClip.m_kKeys)
        kKeys.push_back({fTime, pcName});
    kKeys.push_back({1.0f, "end"});
    NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
    spKeys->SetKeys(kKeys.data(), static_cast<uint32_t>(kKeys.size()));
    spClip->SetTextKeys(spKeys);
    if (kClip.m_iId == ACTOR_DEATH_CLIP)
    {
        spClip->AddController("Pelvis", ActorFallController());
        return spClip;
    }
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_ROTATION, LINKEY);
    NiTimedKey* pkRotations = pkRow->AllocKeys(2);
    for (uint32_t k = 0; k < 2; k++)
    {
        auto* pkKey = reinterpret_cast<NiTimedQuat*>(NiKeyAt(pkRotations, k, pkRow->KeyStride));
        pkKey->m_fKeyTime = float(k);
        const float fHalf = 0.5f * fAngle * float(k);
        pkKey->m_kQuat = NiQuat(std::cos(fHalf), 0.0f, std::sin(fHalf), 0.0f);
    }
    if (pkRow->PrepareDerived)
        pkRow->PrepareDerived(pkRotations, 2, pkRow->KeyStride);
    NiRefPtr<NiTransformData> spData = new NiTransformData;
    spData->ReplaceRotKeys(pkRotations, 2, LINKEY);
    NiRefPtr<NiTransformController> spController = new NiTransformController;
    spController->SetInterpolator(new NiTransformInterpolator(spData));
    spClip->AddController("Spine", spController);
    return spClip;
}

// A "TextKeyEvent.xml" text of the clips: each with "start" at 0, its keys by time and "end" at 1; the key named
// pcEventKey of the clip named pcEventClip carries one effect event on the "damage" dummy.
inline std::string EventTableXml(const std::vector<ActorActionClip>& kClips, const char* pcEventClip,
                                 const char* pcEventKey)
{
    std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n";
    for (const ActorActionClip& kClip : kClips)
    {
        kXml += std::string("<sequence name=\"") + kClip.m_pcName + "\">\n  <TextKey name=\"start\" time=\"0\" />\n";
        for (const auto& [pcName, fTime] : kClip.m_kKeys)
        {
            char acTime[32];
            std::snprintf(acTime, sizeof(acTime), "%g", static_cast<double>(fTime));
            kXml += std::string("  <TextKey name=\"") + pcName + "\" time=\"" + acTime + "\"";
            const bool bEvent = std::string(kClip.m_pcName) == pcEventClip && std::string(pcName) == pcEventKey;
            kXml += bEvent ? ">\n    <Event type=\"effect\" target=\"other\" dummy=\"damage\" id=\"hit.nif\" />\n  "
                             "</TextKey>\n"
                           : " />\n";
        }
        kXml += "  <TextKey name=\"end\" time=\"1\" />\n</sequence>\n";
    }
    return kXml;
}

// The actor animation set's event table ("impact01" and "dash03" share 0.4 in the first attack, which carries the
// event).
inline std::string ActorActionEventTable()
{
    return EventTableXml(ActorActionClips(), "hand_attack_00", "impact01");
}

// A node added to the figure: its name, the bone it hangs under (null: the figure's root) and its place in that
// bone's frame.
struct ActorAttachPoint
{
    const char* m_pcName;
    const char* m_pcBone;
    NiVector3 m_kPlace;
};

// The grey of a shaded figure's body texture.
constexpr uint8_t ACTOR_BODY_GREY = 208;

// Dresses the figure's body for a character shader: a 4 x 4 light grey base map carried in the file and the
// shader's name as its active material (the client's shader library resolves it when the model loads).
inline void DressBody(NiNode* pkRoot, const char* pcShader)
{
    auto* pkBody = NiCastTo<NiTriShape>(pkRoot->FindObjectNamed(NiInternedString("Body")));
    if (!pkBody)
        return;
    NiPixelData* pkPixels = new NiPixelData(4, 4, NiTexelFormat::RGBA32);
    for (uint32_t i = 0; i < 4 * 4; i++)
    {
        uint8_t* pucTexel = pkPixels->GetPixels() + i * 4;
        pucTexel[0] = pucTexel[1] = pucTexel[2] = ACTOR_BODY_GREY;
        pucTexel[3] = 255;
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs), 0,
                                                         NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                         NiTexturingProperty::FILTER_NEAREST, nullptr));
    pkBody->AddRenderProperty(pkTexturing);
    pkBody->SetActiveMaterial(NiSingleShaderMaterial::Create(pcShader, false));
}

// The actor animation set in the record's model folder: "Figure.nif" with the dummies, "Actions.kf" with the
// clips, "<model>.kfm" naming both and "TextKeyEvent.xml". The figure's root takes the scale (the installation's
// figures stand about as tall as a person of the game's world); a two-sided figure draws both faces of its flat
// body, so it shows from behind too. The attach points are added where they say (a missing bone: the root). With
// a body shader the body is textured and drawn by that shader (DressBody), as the game's character models are.
inline bool WriteActorAnimationSet(int32_t iType, int32_t iRecord, float fScale = 1.0f, bool bTwoSided = false,
                                   const std::vector<ActorAttachPoint>& kAttachPoints = {},
                                   const char* pcBodyShader = nullptr)
{
    std::string kFolder, kModel;
    if (!MakeModelFolder(iType, iRecord, kFolder, kModel))
        return false;

    NiRefPtr<NiNode> spRoot = DemoFigureModel(pcBodyShader != nullptr);
    if (pcBodyShader)
        DressBody(spRoot, pcBodyShader);
    spRoot->SetScale(fScale);
    if (bTwoSided)
    {
        NiStencilProperty* pkBothFaces = new NiStencilProperty;
        pkBothFaces->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        spRoot->AddRenderProperty(pkBothFaces);
    }
    for (size_t i = 0; i < ActorDummyNames().size(); i++)
    {
        NiNode* pkDummy = new NiNode(0);
        pkDummy->SetName(ActorDummyNames()[i]);
        pkDummy->SetTranslate(ActorDummyPlaces()[i]);
        spRoot->AddChildNode(pkDummy);
    }
    for (const ActorAttachPoint& kPoint : kAttachPoints)
    {
        NiNode* pkPoint = new NiNode(0);
        pkPoint->SetName(kPoint.m_pcName);
        pkPoint->SetTranslate(kPoint.m_kPlace);
        NiNode* pkBone =
            kPoint.m_pcBone ? NiCastTo<NiNode>(spRoot->FindObjectNamed(NiInternedString(kPoint.m_pcBone))) : nullptr;
        (pkBone ? pkBone : spRoot.Get())->AddChildNode(pkPoint);
    }
    std::vector<NiRefPtr<NiControllerSequence>> kClips;
    std::vector<NiObject*> kTops;
    KfmSpec kSpec;
    kSpec.m_kModel = "Figure.nif";
    kSpec.m_kRoot = "Figure";
    for (const ActorActionClip& kClip : ActorActionClips())
    {
        kClips.push_back(ActorActionSequence(kClip, 0.02f * float(kClips.size() + 1)));
        kTops.push_back(kClips.back());
        // File ids count from 1; the game moves each clip to the id its name parses to.
        KfmSpecSequence kSequence;
        kSequence.m_uiId = static_cast<uint32_t>(kClips.size());
        kSequence.m_kName = kClip.m_pcName;
        kSequence.m_kFile = "Actions.kf";
        kSequence.m_uiIndex = static_cast<uint32_t>(kClips.size() - 1);
        kSpec.m_kSequences.push_back(kSequence);
    }
    const std::string kTable = ActorActionEventTable();
    return WriteBytes(kFolder + "Figure.nif", SaveSceneObjects({spRoot})) &&
           WriteBytes(kFolder + "Actions.kf", SaveSceneObjects(kTops)) &&
           WriteBytes(kFolder + kModel + ".kfm", KfmTextFile(kSpec, KfmTextHeader::CURRENT)) &&
           WriteBytes(kFolder + "TextKeyEvent.xml", std::vector<uint8_t>(kTable.begin(), kTable.end()));
}

} // namespace ActorModelFixtures
