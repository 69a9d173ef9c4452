// NiDX9ErrorShader: what the renderer draws an object with when no shader can be found for it. The object is drawn
// untextured in a bright colour that changes on every draw (each channel 128..255 from the run time's rand) and
// its position shakes by up to a tenth of its bound's radius, so that it cannot be overlooked.
//
// The renderer creates one at initialisation and holds it as its error shader. One pass with one stage that
// selects the texture factor; skinned objects are drawn with their world transform, not their bones. Render
// thread only; Initialize answers false without a current renderer.
#pragma once

#include <cstdint>

#include "NiD3DShader.h"

class NiDX9ErrorShader : public NiD3DShader
{
    NiDeclareTypeRecord(NiDX9ErrorShader, NiD3DShader)

public:
    NiDX9ErrorShader();
    ~NiDX9ErrorShader() override;

    bool Initialize() override;
    // Picks this draw's colour.
    std::uint32_t RefreshPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                  NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                  const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                  const NiBoundSphere& kWorldBound) override;
    // Sets a shaken copy of the world transform; skin and partition are ignored.
    std::uint32_t SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                  const NiSkinPartition::Partition* pkPartition,
                                  NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                  const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                  const NiBoundSphere& kWorldBound) override;

    // The opaque colour of the last draw (0xFFrrggbb).
    std::uint32_t GetCurrentColor() const { return m_uiColor; }

private:
    NiD3DRenderPass* m_pkErrorPass = nullptr; // held by the pass array
    std::uint32_t m_uiColor = 0xFFFFFFFFu;
};

typedef NiRefPtr<NiDX9ErrorShader> NiDX9ErrorShaderPtr;
