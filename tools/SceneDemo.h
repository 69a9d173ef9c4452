// The demo scene of the tools, the scene fuzzer and the scene benchmark: the stream test classes (a node with a
// name, children, a link and a float array; a skippable class; a data class using object groups) registered
// with the engine's class registry, a generator of demo trees, and the fuzzer's seed files. Until the scene
// graph classes exist, these are the classes a demo scene file is made of.
#pragma once

#include "../Engine/Main/tests/NiStreamTestObjects.h"

#include "NiEngineAlloc.h"
#include "NiObjectStream.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline void RegisterSceneDemoClasses()
{
    NiObjectStream::RegisterClassFactory("StreamTestNode", &StreamTestNode::Create);
    NiObjectStream::RegisterClassFactory("StreamTestSkippable", &StreamTestSkippable::Create);
    NiObjectStream::RegisterClassFactory("StreamTestGroupData", &StreamTestGroupData::Create);
}

// A tree of uiNodes nodes (each the child of node (i - 1) / 4), named "node<i>", where every seventh node links
// to one shared leaf (also the root's last child) and every eleventh to a skippable object; the root also holds
// uiLargeArrays arrays of uiArrayFloats floats each, as children.
inline NiRefPtr<StreamTestNode> BuildSceneDemo(std::uint32_t uiNodes, std::uint32_t uiLargeArrays,
                                               std::uint32_t uiArrayFloats)
{
    // The leaf that many nodes link to besides their children (it has no links of its own: no rings).
    NiRefPtr<StreamTestNode> spShared = new StreamTestNode;
    spShared->m_kName = "shared";
    std::vector<NiRefPtr<StreamTestNode>> kNodes;
    kNodes.reserve(uiNodes);
    for (std::uint32_t i = 0; i < uiNodes; i++)
    {
        NiRefPtr<StreamTestNode> spNode = new StreamTestNode;
        spNode->m_kName = ("node" + std::to_string(i)).c_str();
        spNode->m_iValue = static_cast<std::int32_t>(i);
        spNode->m_kFloats = {float(i), 0.5f, -1.0f};
        if (i > 0)
            kNodes[(i - 1) / 4]->m_kChildren.emplace_back(spNode.Get());
        if (i % 7 == 6)
            spNode->m_spLink = spShared.Get();
        if (i % 11 == 10)
        {
            NiRefPtr<StreamTestSkippable> spSkip = new StreamTestSkippable;
            spSkip->m_uiData = i;
            spNode->m_spLink = spSkip.Get();
        }
        kNodes.push_back(spNode);
    }
    for (std::uint32_t i = 0; i < uiLargeArrays && !kNodes.empty(); i++)
    {
        NiRefPtr<StreamTestNode> spArray = new StreamTestNode;
        spArray->m_kName = ("array" + std::to_string(i)).c_str();
        spArray->m_kFloats.resize(uiArrayFloats);
        for (std::uint32_t j = 0; j < uiArrayFloats; j++)
            spArray->m_kFloats[j] = float(j) * 0.25f;
        kNodes[0]->m_kChildren.emplace_back(spArray.Get());
    }
    if (!kNodes.empty())
        kNodes[0]->m_kChildren.emplace_back(spShared.Get());
    return kNodes.empty() ? NiRefPtr<StreamTestNode>() : kNodes[0];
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

// Seed files of the scene fuzzer: our writer's output in both byte orders, and hand-laid older layouts.
inline std::vector<std::pair<std::string, std::vector<std::uint8_t>>> MakeSceneSeeds()
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> kSeeds;
    NiRefPtr<StreamTestNode> spSmall = BuildSceneDemo(24, 1, 8);
    kSeeds.emplace_back("demo_20.2.0.7_le.nif", SaveSceneDemo(spSmall, 1));
    kSeeds.emplace_back("demo_20.2.0.7_be.nif", SaveSceneDemo(spSmall, 0));

    {
        SceneBytes kFile(0x04020100, false);
        kFile.Header(2, 0, "Korvinth File Format, Version 4.2.1.0\n");
        kFile.Text("StreamTestNode");
        kFile.Node("parent", 1, {1}, NiObjectStream::NULL_LINK_ID);
        kFile.Text("StreamTestNode");
        kFile.Node("child", 2, {}, 0);
        kFile.U32(1);
        kFile.U32(0);
        kSeeds.emplace_back("old_4.2.1.0.nif", kFile.m_kBytes);
    }
    {
        SceneBytes kFile(0x0A010071, false);
        kFile.Header(2, 0, "Korvinth File Format, Version 10.1.0.113\n");
        kFile.U16(2);
        kFile.Text("StreamTestNode");
        kFile.Text("StreamTestGroupData");
        kFile.U16(0);
        kFile.U16(1);
        kFile.U32(1);
        kFile.U32(8);
        kFile.Node("holder", 3, {1}, NiObjectStream::NULL_LINK_ID);
        kFile.U32(1); // group index of the data
        kFile.U32(2);
        kFile.U32(5);
        kFile.U32(6);
        kFile.U32(1);
        kFile.U32(0);
        kSeeds.emplace_back("groups_10.1.0.113.nif", kFile.m_kBytes);
    }
    {
        SceneBytes kFile(0x14000004, true);
        kFile.Header(2, 0, "Korvinth File Format, Version 20.0.0.4\n");
        kFile.U16(1);
        kFile.Text("StreamTestNode");
        kFile.U16(0);
        kFile.U16(0);
        kFile.U32(0);
        kFile.Node("parent", -5, {1}, NiObjectStream::NULL_LINK_ID);
        kFile.Node("child", 6, {}, NiObjectStream::NULL_LINK_ID);
        kFile.U32(1);
        kFile.U32(0);
        kSeeds.emplace_back("old_20.0.0.4_be.nif", kFile.m_kBytes);
    }
    return kSeeds;
}
