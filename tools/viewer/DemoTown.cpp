#include "DemoTown.h"

#include "NiAlphaProperty.h"
#include "NiAmbientLight.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiSourceTexture.h"
#include "NiStencilProperty.h"
#include "NiStringExtraData.h"
#include "NiSwitchNode.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiVector2.h"
#include "ViewerPNG.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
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

bool WriteGroundTexture(const std::string& kPath)
{
    const std::uint32_t uiSide = 64;
    std::vector<std::uint8_t> kPixels(uiSide * uiSide * 4);
    for (std::uint32_t uiY = 0; uiY < uiSide; uiY++)
    {
        for (std::uint32_t uiX = 0; uiX < uiSide; uiX++)
        {
            const NiColor& kColor = ((uiX / 16 + uiY / 16) % 2) ? DemoTown::GROUND_COLOR_B : DemoTown::GROUND_COLOR_A;
            std::uint8_t* puc = &kPixels[(uiY * uiSide + uiX) * 4];
            puc[0] = static_cast<std::uint8_t>(kColor.r * 255.0f + 0.5f);
            puc[1] = static_cast<std::uint8_t>(kColor.g * 255.0f + 0.5f);
            puc[2] = static_cast<std::uint8_t>(kColor.b * 255.0f + 0.5f);
            puc[3] = 255;
        }
    }
    return WriteRGBAPNG(kPath.c_str(), uiSide, uiSide, kPixels.data(), uiSide * 4);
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
    if (!WriteGroundTexture((kFolder / "town_ground.png").string()))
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
    std::fprintf(pkFile, "[MAP_RES]\nNAME=DEFAULT\n\n[CULLING]\nGROUND_DISTANCE=40000\nBUILDING_DISTANCE=40000\n"
                         "TREE_DISTANCE=40000\nTREE_SWITCH_DISTANCE=5000\n\n[GRASS]\nENABLE=TRUE\n");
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
    // The day-night light; its colour controller is given after loading until the animation library streams that
    // controller's class.
    auto* pkAmbient = new NiAmbientLight;
    pkAmbient->SetName("daynight");
    pkSky->AddChildNode(pkAmbient);

    // The ocean's template: 16 x 16 cells of 50 (a tile of 800).
    NiNode* pkWater = MakeGroup(spRoot, "water");
    auto* pkOcean = new NiNode;
    pkOcean->SetName("ocean");
    Mesh kGrid;
    for (int iRow = 0; iRow < 17; iRow++)
        for (int iColumn = 0; iColumn < 17; iColumn++)
        {
            kGrid.kVertices.emplace_back(iColumn * 50.0f, iRow * 50.0f, 0.0f);
            kGrid.kSet0.emplace_back(iColumn / 17.0f, iRow / 17.0f);
        }
    for (int iRow = 0; iRow < 16; iRow++)
        for (int iColumn = 0; iColumn < 16; iColumn++)
        {
            const auto usA = static_cast<std::uint16_t>(iRow * 17 + iColumn);
            for (std::uint16_t us : {usA, std::uint16_t(usA + 1), std::uint16_t(usA + 17), std::uint16_t(usA + 1),
                                     std::uint16_t(usA + 18), std::uint16_t(usA + 17)})
                kGrid.kIndices.push_back(us);
        }
    NiTriShape* pkTemplate = kGrid.Build();
    pkTemplate->SetName("ocean_template");
    pkTemplate->AddRenderProperty(Unlit(WATER_COLOR));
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

    const std::string kBase = (kFolder / SEA_FILE_NAME).string();
    if (!SaveScene(spRoot, kBase + ".nif", kError))
        return false;
    std::FILE* pkFile = std::fopen((kBase + ".ini").c_str(), "w");
    if (!pkFile)
    {
        kError = "cannot write " + kBase + ".ini";
        return false;
    }
    std::fprintf(pkFile, "[MAP_RES]\nNAME=DEFAULT\n\n[OCEAN_RENDERING]\nSHADER_TYPE=0\nFREQ=0.002\nAMP=60\n"
                         "FOG_DEPTH=1600\nFOG_COLOR_R=32\nFOG_COLOR_G=64\nFOG_COLOR_B=84\n");
    std::fclose(pkFile);
    return true;
}
