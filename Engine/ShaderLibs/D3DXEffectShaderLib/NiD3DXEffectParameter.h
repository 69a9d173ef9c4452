// NiD3DXEffectParameter: binds one parameter of an effect to an engine value. Created from the parser's
// description while an effect file parses, it publishes the parameter as a shader attribute of the file or as a
// global shader constant; before every pass of every draw the effect shader asks it to set its value on the
// effect: transforms, material, time, fog and texture values of the draw, light and texture-effect values of the
// scene, the geometry's extra data, global constants, and textures from maps, effects or files.
//
// Owned by its effect file; the handle is re-bound whenever the effect is re-created. Main thread only (the
// bone-matrix staging array is process-wide). SetParameter answers a result code, never a failure of the draw.
#pragma once

#include "NiD3DXEffectParser.h"
#include "NiInternedString.h"
#include "NiRefPtr.h"
#include "NiShaderAttributeDescription.h"
#include "NiSkinPartition.h"

#include <d3dx9effect.h>

#include <cstdint>
#include <string>
#include <vector>

class NiGeometry;
class NiGeometryData;
class NiSkinInstance;
class NiActiveProperties;
class NiEffectState;
class NiSpatialTransform;
class NiBoundSphere;
class NiD3DConstantMapEntry;
class NiDX9Renderer;
struct IDirect3DBaseTexture9;

class NiD3DXEffectParameter
{
public:
    enum Result : std::uint32_t
    {
        RESULT_SET = 0,
        RESULT_NOTHING = 16,        // nothing to set
        RESULT_UNFORMED = 80,       // the value cannot be formed
        RESULT_MISSING_OBJECT = 96, // the scene object is missing; the default values were set
    };

    // Which map of the geometry's texturing property feeds a texture parameter.
    enum MapSelector : std::uint32_t
    {
        MAP_NONE,
        MAP_BASE,
        MAP_DARK,
        MAP_DETAIL,
        MAP_GLOSS,
        MAP_GLOW,
        MAP_BUMP,
        MAP_NORMAL,
        MAP_PARALLAX,
        MAP_DECAL,
        MAP_SHADER,
    };

    typedef std::vector<NiShaderAttributeDescriptionPtr> AttributeList;

    // Everything a parameter may read while a geometry is drawn.
    struct DrawArgs
    {
        NiDX9Renderer* pkRenderer = nullptr;
        NiGeometry* pkGeometry = nullptr;
        const NiSkinInstance* pkSkin = nullptr;
        const NiSkinPartition::Partition* pkPartition = nullptr;
        const NiActiveProperties* pkState = nullptr;
        const NiEffectState* pkEffects = nullptr;
        const NiSpatialTransform* pkWorld = nullptr;
        const NiBoundSphere* pkWorldBound = nullptr;
        std::uint32_t uiPass = 0;
        bool bVertexShaderPass = false;
    };

    NiD3DXEffectParameter();
    ~NiD3DXEffectParameter();
    NiD3DXEffectParameter(const NiD3DXEffectParameter&) = delete;
    NiD3DXEffectParameter& operator=(const NiD3DXEffectParameter&) = delete;

    // Takes what the description says and publishes the attribute or global; false for a kind it cannot bind
    // (a texture with neither map, file nor function, or no kind).
    bool Initialize(const NiD3DXEffectParser::ParameterDesc& kDesc, AttributeList& kAttributes);
    void BindHandle(ID3DXBaseEffect* pkEffect);
    std::uint32_t SetParameter(ID3DXEffect* pkEffect, const DrawArgs& kArgs);
    // Lets go of the device texture made from a file; the next use makes it again.
    void ReleaseTexture();

    const NiInternedString& GetName() const { return m_kName; }
    D3DXHANDLE GetHandle() const { return m_hParameter; }
    bool IsGlobal() const { return m_bGlobal; }
    std::uint32_t GetKind() const { return m_uiKind; }
    std::uint32_t GetPredefinedMapping() const { return m_uiPredefined; }
    std::uint32_t GetObjectMapping() const { return m_uiObject; }
    std::uint32_t GetArrayCount() const { return m_uiArrayCount; }
    std::uint32_t GetMapIndex() const { return m_uiMapIndex; }
    MapSelector GetMapSelector() const { return m_eMap; }
    const std::string& GetFileName() const { return m_kFileName; }
    bool IsUsed() const { return m_bUsed; }
    void SetUsed(bool bUsed) { m_bUsed = bUsed; }
    bool UsesTime() const { return m_uiPredefined >= 82 && m_uiPredefined <= 86; }

    // Frees the bone-matrix staging array (library shut-down).
    static void ReleaseStaging();

private:
    std::uint32_t SetPredefined(ID3DXEffect* pkEffect, const DrawArgs& kArgs);
    std::uint32_t SetObject(ID3DXEffect* pkEffect, const DrawArgs& kArgs);
    std::uint32_t SetTextureParameter(ID3DXEffect* pkEffect, const DrawArgs& kArgs);
    std::uint32_t SetAttribute(ID3DXEffect* pkEffect, const DrawArgs& kArgs);
    std::uint32_t SetFloats(ID3DXEffect* pkEffect, const float* pfData, std::uint32_t uiCount);

    D3DXHANDLE m_hParameter = nullptr;
    NiInternedString m_kName;
    bool m_bGlobal = false;
    bool m_bUsed = false;
    bool m_bColor = false;
    bool m_bTransposed = false;
    std::uint32_t m_uiPredefined = 0;
    std::uint32_t m_uiObject = 0;
    std::uint32_t m_uiKind = 0;
    std::uint32_t m_uiTextureType = NiD3DXEffectParser::TEXTURE_2D;
    std::uint32_t m_uiCount = 1;
    std::uint32_t m_uiArrayCount = 1;
    std::uint32_t m_uiMapIndex = 0;
    std::uint32_t m_uiObjectType = 0;
    // Looked up once: the attribute type of a predefined mapping, the float count of an object mapping.
    std::uint32_t m_uiValueType = 0;
    // The mapping as the engine's value computations take it (predefined and object parameters).
    NiRefPtr<NiD3DConstantMapEntry> m_spEntry;
    std::uint32_t m_uiRows = 0;
    std::uint32_t m_uiColumns = 0;
    MapSelector m_eMap = MAP_NONE;
    std::string m_kFileName;
    std::string m_kFunction;
    std::string m_kTarget;
    IDirect3DBaseTexture9* m_pkTexture = nullptr;
};
