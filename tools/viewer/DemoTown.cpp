#include "DemoTown.h"

#include "NiAlphaProperty.h"
#include "NiAmbientLight.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiLightColorController.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiParticleSystem.h"
#include "NiPoint3Interpolator.h"
#include "NiPointLight.h"
#include "NiSourceTexture.h"
#include "NiSpotLight.h"
#include "NiStencilProperty.h"
#include "NiStringExtraData.h"
#include "NiSwitchNode.h"
#include "NiTexturingProperty.h"
#include "NiTransformController.h"
#include "NiTransformInterpolator.h"
#include "NiTriShape.h"
#include "NiVector2.h"
#include "PFMeshFixtures.h"
#include "SceneDemoParticles.h"
#include "ViewerPNG.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

namespace
{
struct Mesh
{
    std::vector<NiVector3> kVertices;
    std::vector<NiVector2> kSet0;
    std::vector<NiVector2> kSet1;
    std::vector<std::uint16_t> kIndices;

    void Quad(const NiVector3& kA, const NiVector3& kB, const NiVector3& kC, const NiVector3& kD)
    {
        const auto usBase = static_cast<std::uint16_t>(kVertices.size());
        for (const NiVector3& kV : {kA, kB, kC, kD})
            kVertices.push_back(kV);
        for (std::uint16_t us : {0, 1, 2, 0, 2, 3})
            kIndices.push_back(static_cast<std::uint16_t>(usBase + us));
    }

    NiTriShape* Build() const
    {
        const auto usCount = static_cast<std::uint16_t>(kVertices.size());
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usCount));
        std::copy(kVertices.begin(), kVertices.end(), pkVertices);
        std::uint8_t ucSets = 0;
        NiVector2* pkUV = nullptr;
        if (!kSet0.empty())
        {
            ucSets = kSet1.empty() ? 1 : 2;
            pkUV = static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * usCount * ucSets));
            std::copy(kSet0.begin(), kSet0.end(), pkUV);
            if (ucSets == 2)
                std::copy(kSet1.begin(), kSet1.end(), pkUV + usCount);
        }
        auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * kIndices.size()));
        std::copy(kIndices.begin(), kIndices.end(), pusList);
        return new NiTriShape(usCount, pkVertices, nullptr, nullptr, pkUV, ucSets, 0,
                              static_cast<std::uint16_t>(kIndices.size() / 3), pusList);
    }
};

// A colour that shows as it is: emitted, not lit.
NiMaterialProperty* Unlit(const NiColor& kColor)
{
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(kColor);
    pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    return pkMaterial;
}

// Grass is drawn merged: its diffuse colour becomes the merged vertices' colour.
NiMaterialProperty* Tuft(const NiColor& kColor)
{
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(kColor);
    pkMaterial->SetAmbientColor(kColor);
    pkMaterial->SetDiffuseColor(kColor);
    return pkMaterial;
}

NiTriShape* MakeBox(const NiVector3& kBase, float fHalf, float fHeight, const NiColor& kColor)
{
    Mesh kMesh;
    const float x0 = kBase.x - fHalf, x1 = kBase.x + fHalf, y0 = kBase.y - fHalf, y1 = kBase.y + fHalf;
    const float z0 = kBase.z, z1 = kBase.z + fHeight;
    kMesh.Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
    kMesh.Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
    kMesh.Quad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1});
    kMesh.Quad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1});
    kMesh.Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
    NiTriShape* pkShape = kMesh.Build();
    pkShape->AddRenderProperty(Unlit(kColor));
    return pkShape;
}

} // namespace

NiNode* DemoTown::MakeCharacterModel(const NiColor& kColor)
{
    auto* pkRoot = new NiNode;
    pkRoot->SetName("character");
    auto* pkSides = new NiStencilProperty;
    pkSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddRenderProperty(pkSides);
    pkRoot->AddChildNode(MakeBox(NiVector3::ZERO, CHARACTER_HALF_WIDTH, CHARACTER_HEIGHT, kColor));
    auto* pkHead = new NiNode;
    pkHead->SetName("head");
    pkHead->SetTranslate(NiVector3(0.0f, 0.0f, CHARACTER_HEIGHT));
    pkRoot->AddChildNode(pkHead);
    return pkRoot;
}

namespace
{
NiNode* MakeGroup(NiNode* pkParent, const char* pcGroup, const char* pcUserProperty = nullptr)
{
    auto* pkNode = new NiNode;
    pkNode->SetName((std::string("root_") + pcGroup).c_str());
    if (pcUserProperty)
        pkNode->AddExtraData("UserPropBuffer", new NiStringExtraData(pcUserProperty));
    pkParent->AddChildNode(pkNode);
    return pkNode;
}

// A flat grid of quads over [fMin, fMax]^2 at height fZ, texture repeating every fTile units.
NiTriShape* MakeFlatGrid(float fMin, float fMax, float fZ, int iCells, float fTile)
{
    Mesh kMesh;
    const float fStep = (fMax - fMin) / iCells;
    for (int iY = 0; iY < iCells; iY++)
    {
        for (int iX = 0; iX < iCells; iX++)
        {
            const float x0 = fMin + iX * fStep, y0 = fMin + iY * fStep;
            const float x1 = x0 + fStep, y1 = y0 + fStep;
            kMesh.Quad({x0, y0, fZ}, {x1, y0, fZ}, {x1, y1, fZ}, {x0, y1, fZ});
            for (const NiVector3& kV :
                 {NiVector3(x0, y0, fZ), NiVector3(x1, y0, fZ), NiVector3(x1, y1, fZ), NiVector3(x0, y1, fZ)})
                kMesh.kSet0.push_back(NiVector2(kV.x / fTile, kV.y / fTile));
        }
    }
    return kMesh.Build();
}

// Upright tufts around a point: two texture sets, the second's v 0 (opaque) at every vertex.
NiTriShape* MakeTufts(const NiVector3& kAt, int iCount, float fSize)
{
    Mesh kMesh;
    for (int i = 0; i < iCount; i++)
    {
        const float fX = kAt.x + (i % 4) * 60.0f;
        const float fY = kAt.y + (i / 4) * 60.0f;
        const auto usBase = static_cast<std::uint16_t>(kMesh.kVertices.size());
        kMesh.kVertices.push_back({fX - fSize, fY, 0.0f});
        kMesh.kVertices.push_back({fX + fSize, fY, 0.0f});
        kMesh.kVertices.push_back({fX, fY, 2.0f * fSize});
        for (int j = 0; j < 3; j++)
        {
            kMesh.kSet0.push_back(NiVector2(0.5f, 0.5f));
            kMesh.kSet1.push_back(NiVector2(0.0f, 0.0f));
            kMesh.kIndices.push_back(static_cast<std::uint16_t>(usBase + j));
        }
    }
    NiTriShape* pkShape = kMesh.Build();
    auto* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkShape->AddRenderProperty(pkAlpha);
    return pkShape;
}

NiTriShape* MakeDome(float fRadius, const NiColor& kColor)
{
    Mesh kMesh;
    const int iRings = 8;
    const int iSegments = 16;
    const float fPi = 3.14159265f;
    for (int iRing = 0; iRing < iRings; iRing++)
    {
        const float fA0 = -0.5f * fPi + fPi * iRing / iRings;
        const float fA1 = -0.5f * fPi + fPi * (iRing + 1) / iRings;
        for (int iSeg = 0; iSeg < iSegments; iSeg++)
        {
            const float fB0 = 2.0f * fPi * iSeg / iSegments;
            const float fB1 = 2.0f * fPi * (iSeg + 1) / iSegments;
            auto Point = [&](float fA, float fB)
            {
                return NiVector3(fRadius * std::cos(fA) * std::cos(fB), fRadius * std::cos(fA) * std::sin(fB),
                                 fRadius * std::sin(fA));
            };
            kMesh.Quad(Point(fA0, fB0), Point(fA1, fB0), Point(fA1, fB1), Point(fA0, fB1));
        }
    }
    NiTriShape* pkShape = kMesh.Build();
    pkShape->AddRenderProperty(Unlit(kColor));
    return pkShape;
}

// A box lit by the scene's lights: no emittance or ambient, the colour as its diffuse.
NiTriShape* MakeLitBox(const NiVector3& kBase, float fHalf, float fHeight, const NiColor& kColor)
{
    NiTriShape* pkShape = MakeBox(kBase, fHalf, fHeight, kColor);
    pkShape->RemoveRenderPropertyOfType(NiProperty::MATERIAL);
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(kColor);
    pkShape->AddRenderProperty(pkMaterial);
    pkShape->ComputeNormals();
    return pkShape;
}

// A camera at the eye looking at the point (60 degrees wide, 4:3), its rotation the view's columns (looking,
// up, right) times the extra turn.
NiCamera* MakeCamera(const char* pcName, const NiVector3& kEye, const NiVector3& kLookAt, const NiMatrix3x3& kTurn)
{
    NiVector3 kLook = kLookAt - kEye;
    kLook.Unitize();
    NiVector3 kUp = NiVector3(0.0f, 0.0f, 1.0f) - kLook * NiVector3::Dot(NiVector3(0.0f, 0.0f, 1.0f), kLook);
    kUp.Unitize();
    NiMatrix3x3 kView;
    kView.SetColumns(kLook, kUp, NiVector3::Cross(kLook, kUp));
    auto* pkCamera = new NiCamera;
    pkCamera->SetName(pcName);
    pkCamera->SetRotate(kView * kTurn);
    pkCamera->SetTranslate(kEye);
    const float fHalf = std::tan(30.0f * 3.14159265f / 180.0f);
    pkCamera->SetViewFrustum(NiViewFrustum(-fHalf, fHalf, fHalf * 0.75f, -fHalf * 0.75f, 10.0f, 50000.0f, false));
    return pkCamera;
}

// A checker of two colours in squares of 16 texels.
bool WriteGroundTexture(const std::string& kPath, const NiColor& kColorA, const NiColor& kColorB)
{
    const std::uint32_t uiSide = 64;
    std::vector<std::uint8_t> kPixels(uiSide * uiSide * 4);
    for (std::uint32_t uiY = 0; uiY < uiSide; uiY++)
    {
        for (std::uint32_t uiX = 0; uiX < uiSide; uiX++)
        {
            const NiColor& kColor = ((uiX / 16 + uiY / 16) % 2) ? kColorB : kColorA;
            std::uint8_t* puc = &kPixels[(uiY * uiSide + uiX) * 4];
            puc[0] = static_cast<std::uint8_t>(kColor.r * 255.0f + 0.5f);
            puc[1] = static_cast<std::uint8_t>(kColor.g * 255.0f + 0.5f);
            puc[2] = static_cast<std::uint8_t>(kColor.b * 255.0f + 0.5f);
            puc[3] = 255;
        }
    }
    return WriteRGBAPNG(kPath.c_str(), uiSide, uiSide, kPixels.data(), uiSide * 4);
}

// The sea's base map: squares of two blues, each with a lighter wave line across it, so the water's tiles show to
// the horizon; and its bump map: normals of gentle ripples (x and y in red and green about 128, z in blue).
bool WriteSeaTextures(const std::filesystem::path& kFolder)
{
    const std::uint32_t uiSide = 64;
    std::vector<std::uint8_t> kBase(uiSide * uiSide * 4);
    std::vector<std::uint8_t> kBump(uiSide * uiSide * 4);
    const float fTwoPi = 6.2831853f;
    for (std::uint32_t uiY = 0; uiY < uiSide; uiY++)
        for (std::uint32_t uiX = 0; uiX < uiSide; uiX++)
        {
            const bool bLight = ((uiX / 32 + uiY / 32) % 2) != 0;
            const bool bCrest = (uiY % 32) == 8 + static_cast<std::uint32_t>(4.0f + 3.0f * std::sin(uiX * fTwoPi / 32.0f));
            std::uint8_t* puc = &kBase[(uiY * uiSide + uiX) * 4];
            puc[0] = static_cast<std::uint8_t>(bCrest ? 110 : bLight ? 70 : 50);
            puc[1] = static_cast<std::uint8_t>(bCrest ? 150 : bLight ? 112 : 90);
            puc[2] = static_cast<std::uint8_t>(bCrest ? 200 : bLight ? 165 : 140);
            puc[3] = 255;
            const float fDX = 0.35f * std::cos(uiX * fTwoPi / 16.0f);
            const float fDY = 0.35f * std::cos(uiY * fTwoPi / 16.0f);
            const float fLength = std::sqrt(fDX * fDX + fDY * fDY + 1.0f);
            std::uint8_t* pucBump = &kBump[(uiY * uiSide + uiX) * 4];
            pucBump[0] = static_cast<std::uint8_t>(127.5f + 127.5f * fDX / fLength);
            pucBump[1] = static_cast<std::uint8_t>(127.5f + 127.5f * fDY / fLength);
            pucBump[2] = static_cast<std::uint8_t>(127.5f + 127.5f / fLength);
            pucBump[3] = 255;
        }
    return WriteRGBAPNG((kFolder / "sea_water.png").string().c_str(), uiSide, uiSide, kBase.data(), uiSide * 4) &&
           WriteRGBAPNG((kFolder / "sea_bump.png").string().c_str(), uiSide, uiSide, kBump.data(), uiSide * 4);
}

bool SaveScene(NiObject* pkTop, const std::string& kPath, std::string& kError)
{
    NiObjectStream kStream;
    kStream.InsertTopObject(pkTop);
    if (!kStream.Save(kPath.c_str()))
    {
        kError = "cannot write " + kPath;
        return false;
    }
    return true;
}
} // namespace

bool DemoTown::WriteDemoTown(const char* pcMapFolder, std::string& kError)
{
    const std::filesystem::path kFolder = std::filesystem::path(pcMapFolder) / FOLDER;
    std::error_code kCode;
    std::filesystem::create_directories(kFolder, kCode);
    if (kCode)
    {
        kError = "cannot make " + kFolder.string();
        return false;
    }
    if (!WriteGroundTexture((kFolder / "town_ground.png").string(), GROUND_COLOR_A, GROUND_COLOR_B))
    {
        kError = "cannot write the ground texture";
        return false;
    }

    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("town");
    // Every face is seen from both sides: the town is built without caring for winding.
    auto* pkSides = new NiStencilProperty;
    pkSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    spRoot->AddRenderProperty(pkSides);

    NiNode* pkGround = MakeGroup(spRoot, "ground", "height");
    NiTriShape* pkTerrain = MakeFlatGrid(-15000.0f, 21000.0f, 0.0f, 12, 1000.0f);
    pkTerrain->SetName("terrain");
    auto* pkTexturing = new NiTexturingProperty;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create("town_ground.png");
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(spTexture, 0));
    pkTerrain->AddRenderProperty(pkTexturing);
    pkTerrain->AddRenderProperty(Unlit(NiColor(1.0f, 1.0f, 1.0f)));
    pkGround->AddChildNode(pkTerrain);

    NiNode* pkBuilding = MakeGroup(spRoot, "building", "height");
    pkBuilding->AddChildNode(MakeBox(NiVector3(4300.0f, 1500.0f, 0.0f), 400.0f, 600.0f, HOUSE_COLOR));

    NiNode* pkTrees = MakeGroup(spRoot, "tree");
    for (const NiVector3& kAt : {NEAR_TREE, FAR_TREE})
    {
        // The switch distance is measured to the switch node: it stands where the tree stands.
        auto* pkSwitch = new NiSwitchNode;
        pkSwitch->SetName("tree");
        pkSwitch->SetTranslate(kAt);
        pkSwitch->AddChildNode(MakeBox(NiVector3::ZERO, TREE_HALF_WIDTH, TREE_HEIGHT, NEAR_TREE_COLOR));
        pkSwitch->AddChildNode(MakeBox(NiVector3::ZERO, TREE_HALF_WIDTH, TREE_HEIGHT, FAR_TREE_COLOR));
        pkSwitch->SetIndex(0);
        pkTrees->AddChildNode(pkSwitch);
    }

    NiNode* pkGrass = MakeGroup(spRoot, "grass");
    NiTriShape* pkTufts = MakeTufts(NiVector3(2700.0f, -900.0f, 0.0f), 8, 15.0f);
    pkTufts->SetName("grass");
    pkTufts->AddRenderProperty(Tuft(NiColor(0.3f, 0.7f, 0.2f)));
    pkGrass->AddChildNode(pkTufts);
    NiTriShape* pkFlowers = MakeTufts(NiVector3(3300.0f, -900.0f, 0.0f), 4, 10.0f);
    pkFlowers->SetName("flower");
    pkFlowers->AddRenderProperty(Tuft(NiColor(0.9f, 0.8f, 0.2f)));
    pkGrass->AddChildNode(pkFlowers);

    NiNode* pkSky = MakeGroup(spRoot, "sky", "big_sky");
    pkSky->AddChildNode(MakeDome(30000.0f, SKY_COLOR));
    auto* pkAmbient = new NiAmbientLight;
    pkAmbient->SetName("daylight");
    pkSky->AddChildNode(pkAmbient);

    NiNode* pkActors = MakeGroup(spRoot, "actor");
    NiTriShape* pkMarker = MakeLitBox(NiVector3::ZERO, MARKER_HALF_WIDTH, MARKER_HEIGHT, MARKER_COLOR);
    auto* pkMarkerNode = new NiNode;
    pkMarkerNode->SetName("marker");
    pkMarkerNode->SetTranslate(MARKER);
    // Turned to face south, so that the camera behind it looks north over the town.
    NiMatrix3x3 kSouth;
    kSouth.MakeZRotation(3.14159265f);
    pkMarkerNode->SetRotate(kSouth);
    pkMarkerNode->AddChildNode(pkMarker);
    pkActors->AddChildNode(pkMarkerNode);

    // The plain camera becomes a free camera, which hangs it below nodes whose innermost turn is Rx(-pi/2): it is
    // stored with Rx(pi/2) so that it looks where it points once it hangs there.
    NiMatrix3x3 kUpright;
    kUpright.MakeXRotation(3.14159265f * 0.5f);
    spRoot->AddChildNode(
        MakeCamera(GATE_CAMERA, NiVector3(-2000.0f, -3000.0f, 1500.0f), NiVector3(3000.0f, 1500.0f, 0.0f), kUpright));
    // The animated node holds its pose through a transform controller; its camera keeps its own rotation.
    auto* pkPath = new NiNode;
    pkPath->SetName("FlyPath");
    NiQuatTransform kPose;
    kPose.m_kTranslate = NiVector3(6000.0f, -4000.0f, 2500.0f);
    kPose.m_kRotate = NiQuat(1.0f, 0.0f, 0.0f, 0.0f);
    kPose.m_fScale = 1.0f;
    NiRefPtr<NiTransformController> spFlight = new NiTransformController;
    spFlight->SetInterpolator(new NiTransformInterpolator(kPose));
    spFlight->RecomputeKeyTimeRange();
    spFlight->SetTarget(pkPath);
    pkPath->AddChildNode(
        MakeCamera(FLY_CAMERA, NiVector3::ZERO, NiVector3(-3000.0f, 8000.0f, -2500.0f), NiMatrix3x3::IDENTITY));
    spRoot->AddChildNode(pkPath);

    NiNode* pkWater = MakeGroup(spRoot, "water");
    Mesh kCoast;
    kCoast.Quad({9000.0f, -15000.0f, -20.0f}, {21000.0f, -15000.0f, -20.0f}, {21000.0f, 21000.0f, -20.0f},
                {9000.0f, 21000.0f, -20.0f});
    // The coast water: a node the water manager makes its coast surface of, over the sheet it draws.
    auto* pkCoastNode = new NiNode;
    pkCoastNode->SetName("coast");
    NiTriShape* pkCoast = kCoast.Build();
    pkCoast->SetName("coast_sheet");
    pkCoast->AddRenderProperty(Unlit(WATER_COLOR));
    pkCoastNode->AddChildNode(pkCoast);
    pkWater->AddChildNode(pkCoastNode);

    const std::string kBase = (kFolder / FILE_NAME).string();
    if (!SaveScene(spRoot, kBase + ".nif", kError))
        return false;

    // The navigation mesh: hidden by the scene, picked by the cursor; magenta so that a picture shows a leak.
    NiRefPtr<NiNode> spNavigation = new NiNode;
    spNavigation->SetName("navmesh");
    NiTriShape* pkNavMesh = MakeFlatGrid(0.0f, 6000.0f, 5.0f, 6, 1000.0f);
    pkNavMesh->AddRenderProperty(Unlit(NAVIGATION_COLOR));
    spNavigation->AddChildNode(pkNavMesh);
    if (!SaveScene(spNavigation, (kFolder / "town_navigation.nif").string(), kError))
        return false;

    std::FILE* pkFile = std::fopen((kBase + ".ini").c_str(), "w");
    if (!pkFile)
    {
        kError = "cannot write " + kBase + ".ini";
        return false;
    }
    auto Byte = [](float f) { return int(f * 255.0f + 0.5f); };
    std::fprintf(pkFile, "[MAP_RES]\nNAME=DEFAULT\n\n[CAMERA]\nFOV=60\nFAR=50000\n\n");
    std::fprintf(
        pkFile, "[FOG]\nENABLE=TRUE\nDEPTH=0.2\nFAR=%d\nNEAR=%d\nR=%d\nG=%d\nB=%d\nHEIGHTFAR=8000\nHEIGHTNEAR=1000\n\n",
        int(FOG_FAR), int(FOG_NEAR), Byte(FOG_COLOR.r), Byte(FOG_COLOR.g), Byte(FOG_COLOR.b));
    std::fprintf(pkFile, "[SKYFOG]\nFAR=90000\nNEAR=80000\nR=%d\nG=%d\nB=%d\n\n", Byte(FOG_COLOR.r), Byte(FOG_COLOR.g),
                 Byte(FOG_COLOR.b));
    std::fprintf(pkFile, "[BACKGROUND_COLOR]\nR=%d\nG=%d\nB=%d\nA=255\n\n", Byte(FOG_COLOR.r), Byte(FOG_COLOR.g),
                 Byte(FOG_COLOR.b));
    std::fprintf(pkFile, "[LIGHT]\nAMBIENT=0.2\nDIFFUSE=1.0\nDIMMER=1.0\nPITCH=0\nYAW=0\nGLOBAL_AMBIENT_R=255\n"
                         "GLOBAL_AMBIENT_G=255\nGLOBAL_AMBIENT_B=255\n\n");
    std::fprintf(pkFile,
                 "[CULLING]\nGROUND_DISTANCE=40000\nBUILDING_DISTANCE=40000\nTREE_DISTANCE=40000\n"
                 "TREE_SWITCH_DISTANCE=5000\nOBJECT_DISTANCE=40000\nEFFECT_DISTANCE=40000\nACTOR_DISTANCE=15000\n"
                 "GRASS_DISTANCE=4000\n\n[GRASS]\nENABLE=TRUE\n");
    std::fclose(pkFile);
    return true;
}

namespace
{
// A camera named as the scene's cameras are, at the eye and looking at the point (60 degree view).
NiCamera* MakeCamera(const char* pcName, const NiVector3& kEye, const NiVector3& kLookAt)
{
    NiVector3 kDirection = kLookAt - kEye;
    kDirection.Unitize();
    NiVector3 kUp = NiVector3(0.0f, 0.0f, 1.0f) - kDirection * NiVector3::Dot(NiVector3(0.0f, 0.0f, 1.0f), kDirection);
    kUp.Unitize();
    const NiVector3 kRight = NiVector3::Cross(kDirection, kUp);
    auto* pkCamera = new NiCamera;
    pkCamera->SetName(pcName);
    NiMatrix3x3 kRotate;
    kRotate.SetColumns(kDirection, kUp, kRight);
    pkCamera->SetRotate(kRotate);
    pkCamera->SetTranslate(kEye);
    const float fHalf = std::tan(30.0f * 3.14159265f / 180.0f);
    pkCamera->SetViewFrustum(
        NiViewFrustum(-fHalf * 4.0f / 3.0f, fHalf * 4.0f / 3.0f, fHalf, -fHalf, 10.0f, 50000.0f, false));
    return pkCamera;
}

NiNode* MakePoint(NiNode* pkParent, const char* pcName, const NiVector3& kAt)
{
    auto* pkNode = new NiNode;
    pkNode->SetName(pcName);
    pkNode->SetTranslate(kAt);
    pkParent->AddChildNode(pkNode);
    return pkNode;
}

bool WriteText(const std::filesystem::path& kPath, const std::string& kText, std::string& kError)
{
    std::ofstream kOut(kPath, std::ios::binary);
    kOut << kText;
    if (!kOut)
        kError = "cannot write " + kPath.string();
    return bool(kOut);
}

// The files every demo map has besides its scene: settings, navigation mesh, portals, footstep raster.
bool WriteMapFiles(const std::filesystem::path& kMapFolder, const char* pcName, std::string& kError)
{
    const std::filesystem::path kFolder = kMapFolder / pcName;
    const std::string kBase = (kFolder / pcName).string();
    const std::string kRaster(std::size_t(512) * 512, '\0');
    return WriteText(kBase + ".ini",
                     "[MAP_RES]\nNAME=DEFAULT\n\n[ADDITIONAL_PATH]\nCOUNT=0\n\n[CULLING]\nGROUND_DISTANCE=40000\n"
                     "BUILDING_DISTANCE=40000\n",
                     kError) &&
           WriteText(kBase + ".xml", PFWriteMeshXml({{-3000, -3000, 3000, 3000, 0}}), kError) &&
           // The login and barracks have no portals: the file exists and names none.
           WriteText(kBase + "_portal.ini", "; no portals on this map\n", kError) &&
           WriteText(kBase + "fpSoundtype.ini",
                     "[MAP_ATTIBUTE]\nAREA_COUNT=0\n[AREA_ATTIBUTE]\nDEFAULT_INDEX=0\nDEFAULT_CODE=WOOD\n", kError) &&
           WriteText(kBase + "fpSoundtype.raw", kRaster, kError);
}

// Each map's folder with the files every demo map has.
bool MakeMapFolders(const std::filesystem::path& kMapFolder, std::initializer_list<const char*> kNames,
                    std::string& kError)
{
    for (const char* pcName : kNames)
    {
        std::error_code kCode;
        std::filesystem::create_directories(kMapFolder / pcName, kCode);
        if (kCode)
        {
            kError = "cannot make " + (kMapFolder / pcName).string();
            return false;
        }
        if (!WriteMapFiles(kMapFolder, pcName, kError))
            return false;
    }
    return true;
}

// A map's root with its floor, sky and daylight. A floor with a texture file draws the texture (tiled every 1000
// units) and takes the scene's unlit map shader, and with it the shadow map's receiving twin; without one it shows
// the plain colour.
NiNode* MakeMapRoot(const char* pcName, const NiColor& kGround, float fSize, const char* pcFloorTexture = nullptr)
{
    auto* pkRoot = new NiNode;
    pkRoot->SetName(pcName);
    auto* pkSides = new NiStencilProperty;
    pkSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddRenderProperty(pkSides);
    NiNode* pkGround = MakeGroup(pkRoot, "ground", "height");
    NiTriShape* pkFloor = MakeFlatGrid(-fSize, fSize, 0.0f, 4, 1000.0f);
    pkFloor->AddRenderProperty(Unlit(kGround));
    if (pcFloorTexture)
    {
        pkFloor->SetName("floor");
        auto* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::Create(pcFloorTexture), 0));
        pkFloor->AddRenderProperty(pkTexturing);
    }
    pkGround->AddChildNode(pkFloor);
    NiNode* pkSky = MakeGroup(pkRoot, "sky", "big_sky");
    pkSky->AddChildNode(MakeDome(30000.0f, DemoTown::SKY_COLOR));
    auto* pkAmbient = new NiAmbientLight;
    pkAmbient->SetName("daylight");
    pkSky->AddChildNode(pkAmbient);
    return pkRoot;
}
} // namespace

bool DemoTown::WriteDemoLoginMaps(const char* pcMapFolder, std::string& kError)
{
    const std::filesystem::path kMap(pcMapFolder);
    std::error_code kCode;
    if (!MakeMapFolders(kMap, {LOGIN_RES_NAME, BARRACK_RES_NAME, ENTRY_TOWN_RES_NAME}, kError))
        return false;

    // The login: the sea to the horizon and a ship before the camera.
    NiRefPtr<NiNode> spLogin = MakeMapRoot("login", WATER_COLOR, 20000.0f);
    NiNode* pkBuilding = MakeGroup(spLogin, "building", "height");
    pkBuilding->AddChildNode(MakeBox(NiVector3(0.0f, 1000.0f, 0.0f), 300.0f, 250.0f, LOGIN_SHIP_COLOR));
    pkBuilding->AddChildNode(MakeBox(NiVector3(0.0f, 1000.0f, 250.0f), 40.0f, 600.0f, LOGIN_SHIP_COLOR));
    spLogin->AddChildNode(MakeCamera("main Camera", LOGIN_CAMERA, LOGIN_LOOK_AT));
    if (!SaveScene(spLogin, (kMap / LOGIN_RES_NAME / LOGIN_RES_NAME).string() + ".nif", kError))
        return false;

    // The barracks: a floor, five slot points on an arc, the front point and the creation points.
    NiRefPtr<NiNode> spBarrack = MakeMapRoot("barrack", BARRACK_FLOOR_COLOR, 3000.0f);
    NiNode* pkObjects = MakeGroup(spBarrack, "object", "height");
    NiNode* pkPoints = new NiNode;
    pkPoints->SetName("points");
    spBarrack->AddChildNode(pkPoints);
    for (int i = 0; i < 5; ++i)
    {
        char acName[32];
        std::snprintf(acName, sizeof acName, "cha_sub%02d", i + 1);
        const NiVector3 kAt((i - 2) * 220.0f - 150.0f, 300.0f + std::abs(i - 2) * 60.0f, 0.0f);
        MakePoint(pkPoints, acName, kAt);
        // The pad's top stands a little above the floor: at the floor's height the two would fight for the same
        // depth and the pad would flicker.
        pkObjects->AddChildNode(
            MakeBox(kAt - NiVector3(0.0f, 0.0f, 20.0f - BARRACK_PAD_RISE), 70.0f, 20.0f, BARRACK_SLOT_COLOR));
        std::snprintf(acName, sizeof acName, "cha_create%02d", i + 1);
        const NiVector3 kCreate((i - 2) * 400.0f + 60.0f, 1500.0f, 0.0f);
        MakePoint(pkPoints, acName, kCreate);
        spBarrack->AddChildNode(MakeCamera((std::string(acName) + "-Camera").c_str(),
                                           kCreate + NiVector3(0.0f, -500.0f, 180.0f),
                                           kCreate + NiVector3(0.0f, 0.0f, 100.0f)));
    }
    MakePoint(pkPoints, "cha_main", NiVector3(0.0f, 0.0f, 0.0f));
    spBarrack->AddChildNode(MakeCamera("main Camera", BARRACK_CAMERA, BARRACK_LOOK_AT));
    spBarrack->AddChildNode(MakeCamera("cha_main-Camera", BARRACK_CAMERA, BARRACK_LOOK_AT));
    if (!SaveScene(spBarrack, (kMap / BARRACK_RES_NAME / BARRACK_RES_NAME).string() + ".nif", kError))
        return false;

    // The entry town: houses on a square around the start point, on a floor of two sands.
    if (!WriteGroundTexture((kMap / ENTRY_TOWN_RES_NAME / ENTRY_TOWN_GROUND_TEXTURE).string(), ENTRY_TOWN_GROUND_COLOR,
                            ENTRY_TOWN_GROUND_COLOR_B))
    {
        kError = "cannot write the entry town's ground texture";
        return false;
    }
    NiRefPtr<NiNode> spTown = MakeMapRoot("tn1", ENTRY_TOWN_GROUND_COLOR, 3000.0f, ENTRY_TOWN_GROUND_TEXTURE);
    NiNode* pkHouses = MakeGroup(spTown, "building", "height");
    for (int i = 0; i < 4; ++i)
    {
        const float fX = (i % 2 ? 1.0f : -1.0f) * 900.0f;
        const float fY = (i / 2 ? 1.0f : -1.0f) * 900.0f - 600.0f;
        pkHouses->AddChildNode(MakeBox(NiVector3(fX, fY, 0.0f), 250.0f, 450.0f, ENTRY_TOWN_HOUSE_COLOR));
    }
    // The raised square west of the start point: a stone platform whose top the actors stand on.
    pkHouses->AddChildNode(MakeBox(NiVector3(ENTRY_TOWN_SQUARE.x, ENTRY_TOWN_SQUARE.y, 0.0f), ENTRY_TOWN_SQUARE_HALF,
                                   ENTRY_TOWN_SQUARE.z, ENTRY_TOWN_SQUARE_COLOR));
    NiNode* pkTownObjects = MakeGroup(spTown, "object");
    NiRefPtr<NiNode> spFountain = BuildTownFountain(ENTRY_TOWN_FOUNTAIN_SCALE, ENTRY_TOWN_FOUNTAIN_SLOTS);
    spFountain->SetTranslate(ENTRY_TOWN_FOUNTAIN);
    pkTownObjects->AddChildNode(spFountain);
    NiNode* pkTownWater = MakeGroup(spTown, "water");
    Mesh kPond;
    const NiVector3& kP = ENTRY_TOWN_POND;
    const float fHalf = ENTRY_TOWN_POND_HALF;
    kPond.Quad({kP.x - fHalf, kP.y - fHalf, kP.z}, {kP.x + fHalf, kP.y - fHalf, kP.z},
               {kP.x + fHalf, kP.y + fHalf, kP.z}, {kP.x - fHalf, kP.y + fHalf, kP.z});
    auto* pkPondNode = new NiNode;
    pkPondNode->SetName("pond");
    NiTriShape* pkPond = kPond.Build();
    pkPond->SetName("pond_sheet");
    pkPond->AddRenderProperty(Unlit(ENTRY_TOWN_POND_COLOR));
    pkPondNode->AddChildNode(pkPond);
    pkTownWater->AddChildNode(pkPondNode);
    spTown->AddChildNode(
        MakeCamera("main Camera", NiVector3(0.0f, -2200.0f, 900.0f), NiVector3(0.0f, -600.0f, 100.0f)));
    if (!SaveScene(spTown, (kMap / ENTRY_TOWN_RES_NAME / ENTRY_TOWN_RES_NAME).string() + ".nif", kError))
        return false;
    // The developer state's substitute avatar stands on the start point.
    {
        std::ofstream kSettings((kMap / ENTRY_TOWN_RES_NAME / ENTRY_TOWN_RES_NAME).string() + ".ini",
                                std::ios::binary | std::ios::app);
        kSettings << "\n[START_POS]\nX=" << int(ENTRY_TOWN_START.x) << "\nY=" << int(ENTRY_TOWN_START.y) << "\nZ=0\n";
        // The street's fog; the area rows move it toward each area's colour.
        const auto Fog = [&kSettings](const char* pcSection, float fFar, float fNear)
        {
            kSettings << "\n[" << pcSection << "]\nFAR=" << int(fFar) << "\nNEAR=" << int(fNear)
                      << "\nR=" << int(ENTRY_TOWN_STREET_FOG[0]) << "\nG=" << int(ENTRY_TOWN_STREET_FOG[1])
                      << "\nB=" << int(ENTRY_TOWN_STREET_FOG[2]) << "\n";
        };
        Fog("FOG", ENTRY_TOWN_FOG_FAR, ENTRY_TOWN_FOG_NEAR);
        kSettings << "ENABLE=TRUE\nDEPTH=0.2\nHEIGHTFAR=8000\nHEIGHTNEAR=1000\n";
        Fog("SKYFOG", 90000.0f, 80000.0f);
        if (!kSettings)
        {
            kError = "cannot write the entry town's start position";
            return false;
        }
    }

    // The common mini-map picture a map without its own shows on the radar: plain parchment.
    std::filesystem::create_directories(kMap / "MiniMap" / "common", kCode);
    std::vector<std::uint8_t> kParchment(64 * 64 * 4);
    for (std::size_t st = 0; st < kParchment.size(); st += 4)
    {
        kParchment[st] = 200;
        kParchment[st + 1] = 186;
        kParchment[st + 2] = 136;
        kParchment[st + 3] = 255;
    }
    if (!WriteRGBAPNG((kMap / "MiniMap" / "common" / "Default_MiniMap.png").string().c_str(), 64, 64, kParchment.data(),
                      64 * 4))
    {
        kError = "cannot write the default mini-map picture";
        return false;
    }

    // The entry town's footstep raster: the raised square is paved (ground type 1, "ROAD"), the rest type 0.
    std::string kRaster(std::size_t(512) * 512, '\0');
    for (int iRow = 0; iRow < 512; ++iRow)
        for (int iColumn = 0; iColumn < 512; ++iColumn)
        {
            // Cell centres over the rectangle LEFT -3000, TOP 3000, 6000 square; row 0 is the northern edge.
            const float fX = -3000.0f + (float(iColumn) + 0.5f) * 6000.0f / 512.0f;
            const float fY = 3000.0f - (float(iRow) + 0.5f) * 6000.0f / 512.0f;
            if (std::fabs(fX - ENTRY_TOWN_SQUARE.x) <= ENTRY_TOWN_SQUARE_HALF &&
                std::fabs(fY - ENTRY_TOWN_SQUARE.y) <= ENTRY_TOWN_SQUARE_HALF)
                kRaster[std::size_t(iRow) * 512 + std::size_t(iColumn)] = 1;
        }
    const std::string kTownBase = (kMap / ENTRY_TOWN_RES_NAME / ENTRY_TOWN_RES_NAME).string();
    if (!WriteText(kTownBase + "fpSoundtype.ini",
                   "[MAP_ATTIBUTE]\nAREA_COUNT=2\n[AREA_ATTIBUTE]\nINDEX_0=0\nINDEX_0_CODE=SAND\nINDEX_1=1\n"
                   "INDEX_1_CODE=ROAD\n",
                   kError) ||
        !WriteText(kTownBase + "fpSoundtype.raw", kRaster, kError))
        return false;

    // The footstep raster's shared settings: each map's rectangle.
    return WriteText(kMap / "FootPrintSettingFile.ini",
                     "[map_login]\nLEFT=-20000\nTOP=20000\nWIDTH=40000\nHEIGHT=40000\n"
                     "[map_barrack]\nLEFT=-3000\nTOP=3000\nWIDTH=6000\nHEIGHT=6000\n"
                     "[map_tn1]\nLEFT=-3000\nTOP=3000\nWIDTH=6000\nHEIGHT=6000\n",
                     kError);
}

namespace
{
// A ship on a place node: hull and mast.
NiNode* MakeShipPlace(NiNode* pkParent, const char* pcPlace, const NiVector3& kAt)
{
    NiNode* pkPlace = MakePoint(pkParent, pcPlace, kAt);
    pkPlace->AddChildNode(MakeBox(NiVector3::ZERO, 300.0f, 250.0f, DemoTown::LOGIN_SHIP_COLOR));
    pkPlace->AddChildNode(MakeBox(NiVector3(0.0f, 0.0f, 250.0f), 40.0f, 700.0f, DemoTown::LOGIN_SHIP_COLOR));
    return pkPlace;
}
} // namespace

bool DemoTown::WriteDemoHarbours(const char* pcMapFolder, std::string& kError)
{
    const std::filesystem::path kMap(pcMapFolder);
    if (!MakeMapFolders(kMap, {HARBOUR_RES_NAME, DOCK_RES_NAME}, kError))
        return false;

    // The harbour: water to the horizon, a pier beside the player's ship, the scene's own camera.
    NiRefPtr<NiNode> spHarbour = MakeMapRoot("xc0_dk", WATER_COLOR, 20000.0f);
    NiNode* pkPier = MakeGroup(spHarbour, "building", "height");
    pkPier->AddChildNode(MakeBox(NiVector3(-900.0f, 1200.0f, 0.0f), 250.0f, 120.0f, HOUSE_COLOR));
    pkPier->AddChildNode(MakeBox(NiVector3(-900.0f, 2400.0f, 0.0f), 500.0f, 600.0f, HOUSE_COLOR));
    MakeGroup(spHarbour, "actor");
    MakeShipPlace(spHarbour, "main ship", HARBOUR_SHIP);
    // The moorings of the other ships, along the pier (the port marks them and leaves them empty).
    for (int32_t i = 1; i <= 5; ++i)
    {
        const std::string kSpot = "sub ship-0" + std::to_string(i);
        MakePoint(spHarbour, kSpot.c_str(), HARBOUR_SHIP + NiVector3(0.0f, 900.0f * float(i), 0.0f));
    }
    spHarbour->AddChildNode(MakeCamera("main Camera", NiVector3(1800.0f, -1500.0f, 900.0f), HARBOUR_SHIP));
    if (!SaveScene(spHarbour, (kMap / HARBOUR_RES_NAME / HARBOUR_RES_NAME).string() + ".nif", kError))
        return false;

    // The dock: the ship on the slipway; the loading state's target camera orbits it from "dock_Camera"'s yaw.
    NiRefPtr<NiNode> spDock = MakeMapRoot("dock", DOCK_FLOOR_COLOR, 6000.0f);
    NiNode* pkSheds = MakeGroup(spDock, "building", "height");
    pkSheds->AddChildNode(MakeBox(NiVector3(-2500.0f, 1500.0f, 0.0f), 600.0f, 1400.0f, HOUSE_COLOR));
    MakeGroup(spDock, "actor");
    MakeShipPlace(spDock, "ship_dummy", DOCK_SHIP);
    spDock->AddChildNode(MakeCamera("main Camera", NiVector3(0.0f, -4000.0f, 2500.0f), DOCK_SHIP));
    spDock->AddChildNode(MakeCamera("dock_Camera", NiVector3(3000.0f, -3000.0f, 2000.0f), DOCK_SHIP));
    return SaveScene(spDock, (kMap / DOCK_RES_NAME / DOCK_RES_NAME).string() + ".nif", kError);
}

bool DemoTown::WriteDemoPortWarField(const char* pcMapFolder, std::string& kError)
{
    const std::filesystem::path kMap(pcMapFolder);
    if (!MakeMapFolders(kMap, {PORTWAR_RES_NAME}, kError))
        return false;
    NiRefPtr<NiNode> spField = MakeMapRoot("pw1", PORTWAR_FIELD_COLOR, 3000.0f);
    NiNode* pkKeep = MakeGroup(spField, "building", "height");
    pkKeep->AddChildNode(MakeBox(PORTWAR_KEEP, 500.0f, 700.0f, PORTWAR_KEEP_COLOR));
    pkKeep->AddChildNode(MakeBox(PORTWAR_KEEP + NiVector3(0.0f, -900.0f, 0.0f), 200.0f, 400.0f, PORTWAR_KEEP_COLOR));
    pkKeep->AddChildNode(MakeBox(PORTWAR_KEEP + NiVector3(0.0f, 900.0f, 0.0f), 200.0f, 400.0f, PORTWAR_KEEP_COLOR));
    MakeGroup(spField, "actor");
    spField->AddChildNode(MakeCamera("main Camera", NiVector3(0.0f, -2200.0f, 900.0f), NiVector3(0.0f, 0.0f, 100.0f)));
    return SaveScene(spField, (kMap / PORTWAR_RES_NAME / PORTWAR_RES_NAME).string() + ".nif", kError);
}

bool DemoTown::WriteDemoDungeon(const char* pcMapFolder, std::string& kError)
{
    const std::filesystem::path kFolder = std::filesystem::path(pcMapFolder) / "map_dungeon";
    std::error_code kCode;
    std::filesystem::create_directories(kFolder, kCode);
    if (kCode)
    {
        kError = "cannot make " + kFolder.string();
        return false;
    }

    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("dungeon");
    auto* pkSides = new NiStencilProperty;
    pkSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    spRoot->AddRenderProperty(pkSides);
    NiNode* pkRoom = MakeGroup(spRoot, "room", "height");
    NiTriShape* pkFloor = MakeFlatGrid(-2000.0f, 2000.0f, 0.0f, 4, 1000.0f);
    pkFloor->SetName("floor");
    pkFloor->AddRenderProperty(Unlit(NiColor(0.3f, 0.3f, 0.32f)));
    pkRoom->AddChildNode(pkFloor);
    pkRoom->AddChildNode(MakeBox(NiVector3(0.0f, 1800.0f, 0.0f), 200.0f, 500.0f, NiColor(0.4f, 0.35f, 0.3f)));
    MakeGroup(spRoot, "actor");
    MakeGroup(spRoot, "effect");
    const std::string kBase = (kFolder / "dungeon").string();
    if (!SaveScene(spRoot, kBase + ".nif", kError))
        return false;

    // The omni lights: a hall with a red lamp and a dim "black" light, and a group holding spot lights only.
    NiRefPtr<NiNode> spLights = new NiNode;
    spLights->SetName("omnilights");
    auto* pkHall = new NiNode;
    pkHall->SetName("hall");
    auto* pkLamp = new NiPointLight;
    pkLamp->SetName("lamp_red");
    pkLamp->SetDiffuseColor(NiColor(1.0f, 0.2f, 0.1f));
    pkLamp->SetTranslate(NiVector3(-600.0f, 0.0f, 150.0f));
    pkHall->AddChildNode(pkLamp);
    auto* pkBlack = new NiPointLight;
    pkBlack->SetName("black_brazier");
    pkBlack->SetDiffuseColor(NiColor(0.8f, 0.6f, 0.3f));
    pkBlack->SetTranslate(NiVector3(900.0f, 0.0f, 150.0f));
    pkHall->AddChildNode(pkBlack);
    spLights->AddChildNode(pkHall);
    auto* pkSpots = new NiNode;
    pkSpots->SetName("spots");
    auto* pkSpot = new NiSpotLight;
    pkSpot->SetName("spot");
    pkSpot->SetTranslate(NiVector3(0.0f, -1500.0f, 400.0f));
    pkSpots->AddChildNode(pkSpot);
    spLights->AddChildNode(pkSpots);
    if (!SaveScene(spLights, kBase + "_omnilight.nif", kError))
        return false;

    std::FILE* pkFile = std::fopen((kBase + ".ini").c_str(), "w");
    if (!pkFile)
    {
        kError = "cannot write " + kBase + ".ini";
        return false;
    }
    std::fprintf(pkFile, "[MAP_RES]\nNAME=DEFAULT\n\n[LIGHT]\nPOINT_LIGHT_RADIUS=800\n");
    std::fclose(pkFile);
    return true;
}

bool DemoTown::WriteDemoSea(const char* pcMapFolder, std::string& kError)
{
    const std::filesystem::path kFolder = std::filesystem::path(pcMapFolder) / SEA_FOLDER;
    std::error_code kCode;
    std::filesystem::create_directories(kFolder, kCode);
    if (kCode)
    {
        kError = "cannot make " + kFolder.string();
        return false;
    }
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("sea");
    auto* pkSides = new NiStencilProperty;
    pkSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    spRoot->AddRenderProperty(pkSides);

    NiNode* pkSky = MakeGroup(spRoot, "sky", "big_sky");
    pkSky->AddChildNode(MakeDome(30000.0f, SKY_COLOR));
    // The day-night light: an ambient light whose colour controller (a steady daylight) the sea scene binds and
    // starts at the day's phase.
    auto* pkAmbient = new NiAmbientLight;
    pkAmbient->SetName("daynight");
    auto* pkDayNight = new NiLightColorController;
    pkDayNight->SetColorTargetFlags(NiLightColorController::AMBIENT_TARGET);
    pkDayNight->SetInterpolator(new NiPoint3Interpolator(NiVector3(0.8f, 0.8f, 0.8f)));
    pkDayNight->SetTarget(pkAmbient);
    pkSky->AddChildNode(pkAmbient);

    // The ocean's template: 16 x 16 cells of 500 (a tile of 8000). The client lays out tiles in grid order up to as
    // many as the template has vertices, so the tiles must be large enough that every tile within its view
    // distance fits (13 x 13 candidates here). It reads the cell width from vertices 0 and 1 and the row spacing
    // from vertices 0 and 3, so the first cell's corners come first, then the other vertices row by row.
    NiNode* pkWater = MakeGroup(spRoot, "water");
    auto* pkOcean = new NiNode;
    pkOcean->SetName("ocean");
    Mesh kGrid;
    std::uint16_t ausSlot[17 * 17];
    const int aiFirst[4] = {0, 1, 18, 17};
    for (int i = 0; i < 4; i++)
        ausSlot[aiFirst[i]] = static_cast<std::uint16_t>(i);
    for (int i = 0, iNext = 4; i < 17 * 17; i++)
        if (std::find(aiFirst, aiFirst + 4, i) == aiFirst + 4)
            ausSlot[i] = static_cast<std::uint16_t>(iNext++);
    kGrid.kVertices.resize(17 * 17);
    kGrid.kSet0.resize(17 * 17);
    for (int iRow = 0; iRow < 17; iRow++)
        for (int iColumn = 0; iColumn < 17; iColumn++)
        {
            const std::uint16_t usSlot = ausSlot[iRow * 17 + iColumn];
            kGrid.kVertices[usSlot] = NiVector3(iColumn * 500.0f, iRow * 500.0f, 0.0f);
            kGrid.kSet0[usSlot] = NiVector2(iColumn / 17.0f, iRow / 17.0f);
        }
    for (int iRow = 0; iRow < 16; iRow++)
        for (int iColumn = 0; iColumn < 16; iColumn++)
        {
            const int iA = iRow * 17 + iColumn;
            for (int i : {iA, iA + 1, iA + 17, iA + 1, iA + 18, iA + 17})
                kGrid.kIndices.push_back(ausSlot[i]);
        }
    NiTriShape* pkTemplate = kGrid.Build();
    pkTemplate->SetName("ocean_template");
    pkTemplate->AddRenderProperty(Unlit(WATER_COLOR));
    // The water shaders' base and bump maps (each map folder below holds the two files).
    auto* pkWaterMaps = new NiTexturingProperty;
    pkWaterMaps->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::Create("sea_water.png"), 0));
    pkWaterMaps->SetBumpMap(new NiTexturingProperty::BumpMap(NiSourceTexture::Create("sea_bump.png"), 0));
    pkTemplate->AddRenderProperty(pkWaterMaps);
    pkOcean->AddChildNode(pkTemplate);
    pkWater->AddChildNode(pkOcean);

    auto* pkPorts = new NiNode;
    pkPorts->SetName("sea_portgroup");
    auto* pkPort = new NiNode;
    pkPort->SetName("harbour_port");
    pkPort->SetTranslate(SEA_PORT);
    pkPort->AddChildNode(MakeBox(NiVector3::ZERO, 300.0f, 400.0f, HOUSE_COLOR));
    pkPorts->AddChildNode(pkPort);
    auto* pkArrow = new NiNode;
    pkArrow->SetName("harbour_arrow");
    pkArrow->SetTranslate(SEA_PORT + NiVector3(0.0f, -600.0f, 0.0f));
    pkPorts->AddChildNode(pkArrow);
    spRoot->AddChildNode(pkPorts);

    NiTriShape* pkPick = MakeFlatGrid(-30000.0f, 30000.0f, 0.0f, 1, 1000.0f);
    pkPick->SetName("pickobject");
    pkPick->SetAppCulled(true);
    spRoot->AddChildNode(pkPick);

    // The viewers' sea, and the same sea as the client's map "sea1" (the sea the "gm" demo account sails) and as
    // the sea tutorial's map "map_as1".
    std::filesystem::create_directories(std::filesystem::path(pcMapFolder) / SEA_MAP_RES_NAME, kCode);
    std::filesystem::create_directories(std::filesystem::path(pcMapFolder) / TUTORIAL_SEA_RES_NAME, kCode);
    for (const std::string& kBase :
         {(kFolder / SEA_FILE_NAME).string(),
          (std::filesystem::path(pcMapFolder) / SEA_MAP_RES_NAME / SEA_MAP_RES_NAME).string(),
          (std::filesystem::path(pcMapFolder) / TUTORIAL_SEA_RES_NAME / TUTORIAL_SEA_RES_NAME).string()})
    {
        if (!SaveScene(spRoot, kBase + ".nif", kError))
            return false;
        if (!WriteSeaTextures(std::filesystem::path(kBase).parent_path()))
        {
            kError = "cannot write the sea's textures";
            return false;
        }
        std::FILE* pkFile = std::fopen((kBase + ".ini").c_str(), "w");
        if (!pkFile)
        {
            kError = "cannot write " + kBase + ".ini";
            return false;
        }
        // A gentle swell: the water shaders lift the water by the same waves the ships float on, kept lower than
        // the demo hulls' freeboard.
        std::fprintf(pkFile, "[MAP_RES]\nNAME=DEFAULT\n\n[OCEAN_RENDERING]\nSHADER_TYPE=0\nFREQ=0.002\nAMP=10\n"
                             "FOG_DEPTH=1600\nFOG_COLOR_R=32\nFOG_COLOR_G=64\nFOG_COLOR_B=84\n");
        std::fclose(pkFile);
    }
    return true;
}
