// NiFlipController: flip-book animation: the evaluated value selects one texture of the controller's list for one
// map of a texturing property (a map index below the base-map count names a base map, 1024 and up shader map
// index - 1024). Blends of flip controllers take the highest-weighted sequence's index, never a mean. Older files
// give a start time and a frame duration instead of keys: the reader turns them into step keys. Main thread.
#pragma once

#include "NiTexture.h"
#include "NiValueInterpControllers.h"

#include <vector>

class NiFlipController : public NiFloatInterpController
{
    NiDeclareTypeRecord(NiFlipController, NiFloatInterpController)

public:
    static constexpr std::uint32_t SHADER_MAP_BASE = 1024;

    NiFlipController() = default;

    std::uint32_t GetMapIndex() const { return m_uiMapIndex; }
    void SetMapIndex(std::uint32_t uiIndex);
    std::uint32_t GetTextureCount() const { return std::uint32_t(m_kTextures.size()); }
    NiTexture* GetTextureAt(std::uint32_t uiIndex) const;
    // Stores the texture at the index, growing the list when needed.
    void SetTextureAt(std::uint32_t uiIndex, NiTexture* pkTexture);
    std::uint32_t GetCurrentTexture() const { return m_uiCurrentTexture; }

    void Update(float fTime) override;
    bool TargetFits(NiObjectNET* pkTarget) const override;
    void ReadTargetValue(float& fValue) const override;
    const char* GetBindingId() const override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

private:
    std::vector<NiRefPtr<NiTexture>> m_kTextures;
    std::uint32_t m_uiCurrentTexture = 0;
    std::uint32_t m_uiMapIndex = 0;
    char m_acBindingId[12] = {};
    // The older form's timing, kept between reading and linking.
    float m_fLegacyStart = 0.0f;
    float m_fLegacyDuration = 0.0f;
};
