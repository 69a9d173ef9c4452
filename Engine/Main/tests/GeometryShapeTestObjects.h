// Helpers shared by the geometry, triangle-shape and strip tests:
//   CountingMaterial       a material that answers with a fixed shader and counts what it is asked
//   VertexDataController   a time controller that changes vertex data and counts its pre-draw calls
//   SaveToBytes / LoadFromBytes   a scene file in memory and the stream that loaded it
#pragma once

#include "NiEngineAlloc.h"
#include "NiMaterial.h"
#include "NiObjectStream.h"
#include "NiRecordingShader.h"
#include "NiTimeController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

class CountingMaterial : public NiMaterial
{
    NiDeclareTypeRecord(CountingMaterial, NiMaterial)

public:
    explicit CountingMaterial(const char* pcName)
        : NiMaterial(NiInternedString(pcName)), m_spShader(new NiRecordingShader(pcName))
    {
    }

    bool IsShaderCurrent(NiShader* pkShader, NiGeometry*, const NiSkinInstance*, const NiActiveProperties*,
                         const NiEffectState*, std::uint32_t uiExtra) override
    {
        m_uiIsCurrentCalls++;
        m_uiLastExtra = uiExtra;
        return m_bCurrent && pkShader == m_spShader;
    }
    NiShader* GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiActiveProperties*, const NiEffectState*,
                               std::uint32_t uiExtra) override
    {
        m_uiGetShaderCalls++;
        m_uiLastExtra = uiExtra;
        return m_bHasShader ? m_spShader.Get() : nullptr;
    }
    void ReleaseCachedShaders() override {}

    NiRefPtr<NiRecordingShader> m_spShader;
    bool m_bCurrent = true;
    bool m_bHasShader = true;
    std::uint32_t m_uiIsCurrentCalls = 0;
    std::uint32_t m_uiGetShaderCalls = 0;
    std::uint32_t m_uiLastExtra = 0;
};

class VertexDataController : public NiTimeController
{
    NiDeclareTypeRecord(VertexDataController, NiTimeController)

public:
    bool ChangesVertexData() const override { return true; }
    void OnPreDraw() override { m_uiPreDraws++; }
    void Update(float) override {}

    std::uint32_t m_uiPreDraws = 0;
};

inline std::vector<std::uint8_t> SaveToBytes(NiObject* pkObject)
{
    NiRefPtr<NiObject> spHold = pkObject;
    NiObjectStream kOut;
    kOut.InsertTopObject(pkObject);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    EXPECT_TRUE(kOut.Save(pvData, uiSize));
    std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
    NiEngineFree(pvData);
    return kBytes;
}

// Loads the bytes; the stream keeps the result code and the loaded objects.
inline std::unique_ptr<NiObjectStream> LoadFromBytes(const std::vector<std::uint8_t>& kBytes, bool& bLoaded)
{
    auto pkStream = std::make_unique<NiObjectStream>();
    bLoaded = pkStream->Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
    return pkStream;
}

// Engine-heap copy of a u16 list (arrays handed to the data classes come from NiEngineAlloc).
inline std::uint16_t* NewIndices(std::initializer_list<std::uint16_t> kValues)
{
    auto* pusArray = static_cast<std::uint16_t*>(NiEngineAlloc(kValues.size() * sizeof(std::uint16_t)));
    std::copy(kValues.begin(), kValues.end(), pusArray);
    return pusArray;
}
