/*
 * Builds ship models in code, so that nothing depends on art files. Boxes form the hull and the
 * parts, and empty named nodes mark the places where effects, cannons and parts attach. The same
 * hull can be used in memory, through MakeHullSet, or serialised by HullFiles into scene, sequence
 * and animation-set bytes that WriteFiles puts on disk. Model and sequence names are what tie
 * these pieces together, so they have to match wherever they are produced.
 */
#include "ShipModels.h"

#include "KfmFileWriter.h"
#include "NiControllerSequence.h"
#include "NiEngineAlloc.h"
#include "NiKfmDefinition.h"
#include "NiMaterialProperty.h"
#include "NiStencilProperty.h"
#include "NiTextKeyExtraData.h"
#include "NiTriShape.h"
#include "SceneFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace ShipModels
{
namespace
{
// The node has no parent or owner yet; the callers add it to a tree at once.
NiNode* Named(const char* pcName, const NiVector3& kAt)
{
    NiNode* pkNode = new NiNode(0);
    pkNode->SetName(pcName);
    pkNode->SetTranslate(kAt);
    return pkNode;
}

// An unlit box from the corner (x0, y0, z0) to (x1, y1, z1).
NiTriShape* Box(const NiVector3& kMin, const NiVector3& kMax, const NiColor& kColor)
{
    const float x0 = kMin.x, y0 = kMin.y, z0 = kMin.z, x1 = kMax.x, y1 = kMax.y, z1 = kMax.z;
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order, which the
    // face table below depends on.
    const NiVector3 akCorners[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                                    {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    // Each face lists its corners counter-clockwise as seen from outside the box; a new order
    // would turn its triangles round.
    static constexpr std::uint16_t FACES[6][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6},
                                                  {3, 0, 4, 7}, {4, 5, 6, 7}, {3, 2, 1, 0}};
    // Four vertices for each of six faces make 24, and two triangles for each make 36 indices.
    // Both arrays come from the engine's allocator because the shape takes them over and frees
    // them itself.
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 24));
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 36));
    for (std::uint16_t f = 0; f < 6; f++)
    {
        for (std::uint16_t c = 0; c < 4; c++)
            pkVertices[f * 4 + c] = akCorners[FACES[f][c]];
        const std::uint16_t usBase = static_cast<std::uint16_t>(f * 4);
        // Splits the face along its first diagonal: face 2 has base 8 and gives the triangles 8,
        // 9, 10 and 8, 10, 11.
        const std::uint16_t ausTriangles[6] = {0, 1, 2, 0, 2, 3};
        for (std::uint16_t i = 0; i < 6; i++)
            pusList[f * 6 + i] = static_cast<std::uint16_t>(usBase + ausTriangles[i]);
    }
    // There are no normals, vertex colours or texture coordinates, so the colour has to come from
    // the emissive material.
    NiTriShape* pkShape = new NiTriShape(24, pkVertices, nullptr, nullptr, nullptr, 0, 0, 12, pusList);
    pkShape->AddRenderProperty(Unlit(kColor));
    return pkShape;
}

NiRefPtr<NiControllerSequence> Sequence(std::uint32_t uiId)
{
    // HullFiles builds the same text, such as "ship40" for 40, for its animation-set entry; the
    // two must stay equal for the sequence to be found by name.
    char acName[16];
    std::snprintf(acName, sizeof(acName), "ship%u", uiId);
    NiRefPtr<NiControllerSequence> spClip = new NiControllerSequence(acName, 0, 4);
    // Sequence 40 plays through once and holds its end, while the others repeat.
    spClip->SetCycleType(uiId == 40 ? NiTimeController::CLAMP : NiTimeController::LOOP);
    spClip->SetKeyTimes(0.0f, 2.0f);
    // The text keys sit exactly on the begin and end of the key times set above, so a changed
    // length needs both edited.
    NiTextKey akKeys[2] = {{0.0f, "start"}, {2.0f, "end"}};
    NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
    spKeys->SetKeys(akKeys, 2);
    spClip->SetTextKeys(spKeys);
    return spClip;
}
} // namespace

NiMaterialProperty* Unlit(const NiColor& kColor)
{
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(kColor);
    // Black ambient and diffuse colours keep scene lights from adding to the emitted colour.
    pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    return pkMaterial;
}

const std::vector<std::uint32_t>& SequenceIds()
{
    // The order matters as well as the values: HullFiles stores the sequences in this order, so
    // 10, for example, gets index 6.
    static const std::vector<std::uint32_t> IDS = {0, 1, 2, 3, 4, 5, 10, 20, 30, 40, 50};
    return IDS;
}

NiNode* MakeHull(const char* pcRootName, const NiColor& kHull)
{
    NiNode* pkRoot = new NiNode(0);
    pkRoot->SetName(pcRootName);
    // Set on the root, this reaches the boxes below it and draws their triangles from both sides.
    auto* pkSides = new NiStencilProperty;
    pkSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddRenderProperty(pkSides);
    const float fW = HULL_HALF_WIDTH, fL = HULL_HALF_LENGTH, fH = HULL_HEIGHT;
    // The body runs from y = -170 to 250 and the red bow block from -250 to -170, so they meet
    // without overlapping; the bow is 70 high against 60.
    pkRoot->AddChildNode(Box(NiVector3(-fW, -fL + BOW_LENGTH, 0.0f), NiVector3(fW, fL, fH), kHull));
    pkRoot->AddChildNode(
        Box(NiVector3(-fW, -fL, 0.0f), NiVector3(fW, -fL + BOW_LENGTH, fH + 10.0f), NiColor(1.0f, 0.0f, 0.0f)));
    struct Point
    {
        const char* pcName;
        NiVector3 kAt;
    } akPoints[] = {{"center", {0.0f, 0.0f, fH}},
                    {"fdamage", {0.0f, -fL * 0.7f, fH}},
                    {"damage", {0.0f, 0.0f, fH + 10.0f}},
                    {"rdamage", {0.0f, fL * 0.7f, fH}},
                    {"camera", {0.0f, fL * 2.0f, 400.0f}},
                    {"buff", {0.0f, 0.0f, fH + 40.0f}},
                    {"head", {0.0f, 0.0f, 300.0f}},
                    {"front", {0.0f, -fL, fH}},
                    {"crear", {0.0f, fL, fH}},
                    {"rrear", {fW, fL, fH}},
                    {"lrear", {-fW, fL, fH}}};
    for (const Point& kPoint : akPoints)
        pkRoot->AddChildNode(Named(kPoint.pcName, kPoint.kAt));
    char acName[32];
    for (int i = 0; i < 3; i++)
    {
        // The front cannons stand at x = -20, 0 and 20 on the bow edge.
        std::snprintf(acName, sizeof(acName), "fcannon%.2d", i);
        pkRoot->AddChildNode(Named(acName, NiVector3(-20.0f + 20.0f * static_cast<float>(i), -fL, fH)));
    }
    // Facing -y, the right side is -x and the left +x.
    for (int i = 0; i < 10; i++)
    {
        // With a half length of 250 this is -150 + 30 * i, so the ten cannons of a side run from y
        // = -150 to 120.
        const float fY = -fL * 0.6f + static_cast<float>(i) * fL * 0.12f;
        std::snprintf(acName, sizeof(acName), "rcannon%.2d", i);
        pkRoot->AddChildNode(Named(acName, NiVector3(-fW, fY, fH * 0.8f)));
        std::snprintf(acName, sizeof(acName), "lcannon%.2d", i);
        pkRoot->AddChildNode(Named(acName, NiVector3(fW, fY, fH * 0.8f)));
    }
    // The part nodes of slots 1-12 ("head" is already the head-part node, "flag" comes with the main mast).
    const Point akParts[] = {{"fbody", {0.0f, -fL, fH}},        {"rbody", {0.0f, fL, fH}},
                             {"mmast", {0.0f, 0.0f, fH}},       {"smast", {0.0f, fL * 0.4f, fH}},
                             {"hmast", {0.0f, -fL * 0.5f, fH}}, {"tmast", {0.0f, fL * 0.8f, fH}},
                             {"cannon", {0.0f, 0.0f, fH}},      {"gun", {0.0f, -fL * 0.8f, fH}},
                             {"magicstone", {0.0f, 0.0f, fH}},  {"figure", {0.0f, -fL, fH * 0.5f}}};
    for (const Point& kPart : akParts)
        pkRoot->AddChildNode(Named(kPart.pcName, kPart.kAt));
    return pkRoot;
}

NiRefPtr<NiActorManager> MakeHullSet(const char* pcRootName, const NiColor& kHull)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    // The same name goes to the definition and to the hull's root, so the two cannot drift apart.
    spKfm->SetModelRootName(pcRootName);
    NiRefPtr<NiActorManager> spSet = new NiActorManager(spKfm, true);
    spSet->ChangeModelRoot(MakeHull(pcRootName, kHull));
    return spSet;
}

NiNode* MakePart(int32_t iSlot)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "part%.2d", iSlot);
    NiNode* pkRoot = new NiNode(0);
    pkRoot->SetName(acName);
    // Slots 3 to 6 are the masts and get a box 240 high instead of 20. The slot is not
    // range-checked; other numbers simply give the low box.
    const bool bMast = iSlot >= 3 && iSlot <= 6;
    const float fHeight = bMast ? 240.0f : 20.0f;
    pkRoot->AddChildNode(Box(NiVector3(-6.0f, -6.0f, 0.0f), NiVector3(6.0f, 6.0f, fHeight), NiColor(0.9f, 0.9f, 0.8f)));
    // The flag node sits at the mast's top, z = 240, and moves with the mast once that is attached
    // to a hull.
    if (iSlot == 3)
        pkRoot->AddChildNode(Named("flag", NiVector3(0.0f, 0.0f, fHeight)));
    return pkRoot;
}

std::vector<File> HullFiles(const std::string& kName, const NiColor& kHull)
{
    NiRefPtr<NiNode> spHull = MakeHull(kName.c_str(), kHull);
    std::vector<NiObject*> kSequences;
    // kSequences holds bare pointers, so this list keeps the sequences alive until they have been
    // saved.
    std::vector<NiRefPtr<NiControllerSequence>> kHeld;
    KfmSpec kSpec;
    kSpec.m_kModel = kName + ".nif";
    kSpec.m_kRoot = kName;
    std::uint32_t uiIndex = 0;
    for (std::uint32_t uiId : SequenceIds())
    {
        kHeld.push_back(Sequence(uiId));
        kSequences.push_back(kHeld.back());
        // The index is the sequence's place in the .kf file, so it must advance in step with
        // kSequences.
        kSpec.m_kSequences.push_back({uiId, "ship" + std::to_string(uiId), kName + ".kf", uiIndex++, {}});
    }
    return {{kName + ".nif", SaveSceneObjects({spHull})},
            {kName + ".kf", SaveSceneObjects(kSequences)},
            {kName + ".kfm", KfmTextFile(kSpec, KfmTextHeader::CURRENT)}};
}

File PartFile(int32_t iSlot, const std::string& kName)
{
    NiRefPtr<NiNode> spPart = MakePart(iSlot);
    return {kName + ".nif", SaveSceneObjects({spPart})};
}

bool WriteFiles(const std::string& kFolder, const std::vector<File>& kFiles)
{
    // With an error code the call does not throw. A folder that could not be made shows up below,
    // when the file fails to open.
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    for (const File& kFile : kFiles)
    {
        // Binary mode keeps newline translation from changing the bytes.
        std::ofstream kOut(std::filesystem::path(kFolder) / kFile.m_kName, std::ios::binary);
        kOut.write(reinterpret_cast<const char*>(kFile.m_kBytes.data()),
                   static_cast<std::streamsize>(kFile.m_kBytes.size()));
        // A failed open leaves the stream in error, so this one check covers it too. Files written
        // earlier stay in the folder.
        if (!kOut)
            return false;
    }
    return true;
}
} // namespace ShipModels
