// The demo scene of the tools, the scene fuzzer and the scene benchmark, made of the engine's own scene classes
// (the caller registers the engine libraries and starts the engine): a generator of demo trees, the viewers'
// textured quad in front of a camera, the engine's writer over a top-level object, and the scene fuzzer's demo
// seed files.
#pragma once

#include "NiCamera.h"
#include "NiColor.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiStencilProperty.h"
#include "NiStringExtraData.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVector3.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A triangle fan over usVertices vertices on a grid, with normals and one texture set; null below three vertices.
inline NiTriShapeData* MakeSceneDemoMeshData(std::uint16_t usVertices)
{
    if (usVertices < 3)
        return nullptr;
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(usVertices * sizeof(NiVector3)));
    auto* pkNormal = static_cast<NiVector3*>(NiEngineAlloc(usVertices * sizeof(NiVector3)));
    auto* pkTexture = static_cast<NiVector2*>(NiEngineAlloc(usVertices * sizeof(NiVector2)));
    for (std::uint16_t i = 0; i < usVertices; i++)
    {
        pkVertex[i] = NiVector3(float(i % 16), float(i / 16), float(i) * 0.25f);
        pkNormal[i] = NiVector3(0.0f, 0.0f, 1.0f);
        pkTexture[i] = NiVector2(float(i % 16) / 15.0f, float(i / 16) / 15.0f);
    }
    const auto usTriangles = static_cast<std::uint16_t>(usVertices - 2);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3u * usTriangles * sizeof(std::uint16_t)));
    for (std::uint16_t i = 0; i < usTriangles; i++)
    {
        pusList[3 * i] = 0;
        pusList[3 * i + 1] = static_cast<std::uint16_t>(i + 1);
        pusList[3 * i + 2] = static_cast<std::uint16_t>(i + 2);
    }
    return new NiTriShapeData(usVertices, pkVertex, pkNormal, nullptr, pkTexture, 1, 0, usTriangles, pusList);
}

// A tree of uiNodes nodes (each the child of node (i - 1) / 4), named "node<i>" and placed by their index, where
// every seventh node holds one material property shared by all of them and every eleventh a string extra data;
// the root also holds uiMeshes triangle shapes "mesh<i>" sharing one mesh of usMeshVertices vertices.
inline NiRefPtr<NiNode> BuildSceneDemo(std::uint32_t uiNodes, std::uint32_t uiMeshes, std::uint16_t usMeshVertices)
{
    if (uiNodes == 0)
        return NiRefPtr<NiNode>();
    NiRefPtr<NiMaterialProperty> spShared = new NiMaterialProperty;
    spShared->SetDiffuseColor(NiColor(0.75f, 0.5f, 0.25f));
    std::vector<NiNode*> kNodes;
    kNodes.reserve(uiNodes);
    NiRefPtr<NiNode> spRoot;
    for (std::uint32_t i = 0; i < uiNodes; i++)
    {
        NiNode* pkNode = new NiNode;
        if (i == 0)
            spRoot = pkNode;
        else
            kNodes[(i - 1) / 4]->AddChildNode(pkNode);
        pkNode->SetName(("node" + std::to_string(i)).c_str());
        pkNode->SetTranslate(NiVector3(float(i), 0.5f, -1.0f));
        if (i % 7 == 6)
            pkNode->AddRenderProperty(spShared);
        if (i % 11 == 10)
            pkNode->AddExtraData("UserProp", new NiStringExtraData(("tag=" + std::to_string(i)).c_str()));
        kNodes.push_back(pkNode);
    }
    NiRefPtr<NiTriShapeData> spMesh = uiMeshes ? MakeSceneDemoMeshData(usMeshVertices) : nullptr;
    for (std::uint32_t i = 0; spMesh && i < uiMeshes; i++)
    {
        NiTriShape* pkShape = new NiTriShape(spMesh);
        pkShape->SetName(("mesh" + std::to_string(i)).c_str());
        spRoot->AddChildNode(pkShape);
    }
    return spRoot;
}

// The viewers' demo: a root holding a camera "front" at the origin that looks along +x (up +y, right +z; a 4:3 view
// 1.0 wide at distance 1) and a two-sided quad "quad" of 4 x 4 units at x = 10 facing it, of a white material
// textured with the texture (u from the picture's left to its right, v from its top to its bottom, nearest texels).
// With bLookAway the camera looks along -x instead, away from the quad. No lights.
inline NiRefPtr<NiNode> BuildSceneDemoQuad(NiTexture* pkTexture, bool bLookAway)
{
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    auto* pkNormal = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    auto* pkUV = static_cast<NiVector2*>(NiEngineAlloc(4 * sizeof(NiVector2)));
    for (std::uint16_t i = 0; i < 4; i++)
    {
        const bool bRight = i >= 2, bBottom = (i & 1) != 0;
        pkVertex[i] = NiVector3(10.0f, bBottom ? -2.0f : 2.0f, bRight ? 2.0f : -2.0f);
        pkNormal[i] = NiVector3(-1.0f, 0.0f, 0.0f);
        pkUV[i] = NiVector2(bRight ? 1.0f : 0.0f, bBottom ? 1.0f : 0.0f);
    }
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; i++)
        pusList[i] = ausList[i];
    NiTriShape* pkQuad = new NiTriShape(new NiTriShapeData(4, pkVertex, pkNormal, nullptr, pkUV, 1, 0, 2, pusList));
    pkQuad->SetName("quad");
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(pkTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                         NiTexturingProperty::FILTER_NEAREST, nullptr));
    pkQuad->AddRenderProperty(pkTexturing);
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    pkQuad->AddRenderProperty(pkMaterial);
    NiStencilProperty* pkTwoSided = new NiStencilProperty;
    pkTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkQuad->AddRenderProperty(pkTwoSided);

    NiCamera* pkCamera = new NiCamera;
    pkCamera->SetName("front");
    if (bLookAway)
        pkCamera->SetRotate(NiMatrix3x3(-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f));
    pkCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 100.0f, false));

    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("viewer demo");
    spRoot->AddChildNode(pkCamera);
    spRoot->AddChildNode(pkQuad);
    return spRoot;
}

// Saves a top-level object with the engine's writer; empty on failure.
inline std::vector<std::uint8_t> SaveSceneDemo(NiObject* pkTop, std::uint8_t ucEndian = 1)
{
    NiObjectStream kStream;
    kStream.SetWriteEndian(ucEndian);
    kStream.InsertTopObject(pkTop);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    std::vector<std::uint8_t> kBytes;
    if (kStream.Save(pvData, uiSize))
        kBytes.assign(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
    NiEngineFree(pvData);
    return kBytes;
}

// The scene fuzzer's demo seeds: a small demo scene in both byte orders.
inline std::vector<std::pair<std::string, std::vector<std::uint8_t>>> MakeSceneSeeds()
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> kSeeds;
    NiRefPtr<NiNode> spSmall = BuildSceneDemo(24, 1, 8);
    kSeeds.emplace_back("demo_20.2.0.7_le.nif", SaveSceneDemo(spSmall, 1));
    kSeeds.emplace_back("demo_20.2.0.7_be.nif", SaveSceneDemo(spSmall, 0));
    return kSeeds;
}
