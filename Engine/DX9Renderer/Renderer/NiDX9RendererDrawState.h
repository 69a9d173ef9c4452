// NiDX9RendererDrawState: what the renderer's draw paths keep between calls (the current object bound, the open
// batch, the screen-texture property state and scratch arrays). Private to the renderer's _Draw and _Screen files.
// Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "NiActiveProperties.h"
#include "NiBoundSphere.h"
#include "NiColorA.h"
#include "NiDX9Renderer.h"
#include "NiRefPtr.h"
#include "NiShader.h"
#include "NiVector2.h"

struct NiDX9Renderer::DrawState
{
    struct BatchNode
    {
        NiGeometry* pkGeometry = nullptr;
        const NiSkinPartition::Partition* pkPartition = nullptr;
        NiDX9MeshStreamData* pkStreams = nullptr;
    };

    NiBoundSphere kObjectBound;
    // The open batch: its values, its shader (the first object's) and its objects in order.
    NiActiveProperties* pkBatchProperties = nullptr;
    NiEffectState* pkBatchEffects = nullptr;
    NiRefPtr<NiShader> spBatchShader;
    std::vector<BatchNode> kBatch;
    // Screen textures: the fixed property state and the scratch arrays.
    NiRefPtr<NiActiveProperties> spScreenState;
    std::vector<NiVector2> kScreenPositions;
    std::vector<NiColorA> kScreenColors;
    std::vector<NiVector2> kScreenTextures;
    std::vector<std::uint16_t> kScreenIndices;
};
