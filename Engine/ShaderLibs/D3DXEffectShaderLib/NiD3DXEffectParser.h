// NiD3DXEffectParser: turns what a D3DX effect declares into engine terms. A technique's annotations and pass
// shaders give a technique description (shader name, implementation number, requirements); a parameter's type,
// semantic and annotations decide whether the engine fills it from a predefined value, a light or texture effect
// object, a named attribute of the geometry or a global attribute, and give its default value, range and
// user-interface hints.
//
// The effect file calls the parser once per technique and per parameter while it parses an effect, after
// ResetCounters; the descriptions are plain values the caller keeps. Annotation names and the texts compared with
// annotation values ignore case. Main thread only (the per-file counters are process-wide). Failures: false (the
// parameter or technique is not bound); the incompatible-object error and the deprecated "MAX" warning go through
// the shader registry's error report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ID3DXBaseEffect;

class NiD3DXEffectParser
{
public:
    struct TechniqueDesc
    {
        std::string kShaderName;
        std::string kTechniqueName;
        std::string kDescription;
        std::uint32_t uiImplementation = 0;
        std::uint32_t uiPixelShaderVersion = 0;
        std::uint32_t uiVertexShaderVersion = 0;
        std::uint32_t uiUserVersion = 0;
        std::uint32_t uiBonesPerPartition = 0;
        std::uint32_t uiNBTMethod = 0; // 0 none, 0x1000 the engine's own, 0x3000 the alternative method
        std::uint32_t uiNBTSourceUV = 0xFFFF;
        bool bUsesNiRenderState = false;
        bool bUsesNiLightState = false;
        bool bSoftwareVPRequired = false;
        bool bSoftwareVPFallback = false;
    };

    enum ParameterKind : std::uint32_t
    {
        KIND_NONE = 0,
        KIND_MATRIX = 1,
        KIND_VECTOR = 2,
        KIND_FLOAT = 3,
        KIND_BOOL = 4,
        KIND_UINT = 5,
        KIND_TEXTURE = 6,
        KIND_PREDEFINED = 7,
        KIND_OBJECT = 8,
        KIND_FLOATARRAY = 9,
    };

    enum TextureType : std::uint32_t
    {
        TEXTURE_2D = 1,
        TEXTURE_VOLUME = 2,
        TEXTURE_CUBE = 3,
    };

    static constexpr std::uint32_t MAX_ARRAY_ELEMENTS = 256;

    struct ParameterDesc
    {
        std::uint32_t uiKind = KIND_NONE;
        bool bGlobal = false;
        std::string kName;
        std::string kDescription;
        // Numbers (matrix, vector, float, bool, unsigned integer, float array): value, minimum and maximum,
        // packed tightly (rows x columns floats per element).
        std::vector<float> kValue;
        std::vector<float> kMin;
        std::vector<float> kMax;
        std::uint32_t uiRows = 0;
        std::uint32_t uiColumns = 0;
        std::uint32_t uiComponents = 0;
        std::uint32_t uiElements = 0;
        bool bHidden = false;
        bool bColor = false;
        // Textures.
        std::uint32_t uiTextureType = TEXTURE_2D;
        std::string kFileName;
        std::string kFunction;
        std::string kTarget;
        std::int32_t iWidth = -1;
        std::int32_t iHeight = -1;
        std::int32_t iDepth = -1;
        std::string kMapName;
        // Predefined and object mappings.
        std::string kMappingName;
        std::uint32_t uiMapping = 0;
        std::uint32_t uiArrayCount = 1;
        std::uint32_t uiMapIndex = 0xFFFFFFFFu; // texture map index / "NTMIndex"; none given
        std::uint32_t uiObjectType = 0;
        std::uint32_t uiObjectIndex = 0;
    };

    static void ResetCounters();
    static bool ParseTechnique(ID3DXBaseEffect* pkEffect, std::uint32_t uiIndex, TechniqueDesc& kOut);
    static bool ParseParameter(ID3DXBaseEffect* pkEffect, std::uint32_t uiIndex, ParameterDesc& kOut);

    // The object-property name table ("Dimmer" ... "TexCoordGen"), built by the library's start-up.
    static void CreateObjectPropertyTable();
    static void DestroyObjectPropertyTable();
    // The object type of an "Object" annotation's text; 0 for any other text.
    static std::uint32_t ObjectTypeOf(const char* pcText);

    NiD3DXEffectParser() = delete;
};
