// NiShaderAttributeDescription: one tunable value of a shader as its file declares it: name, description,
// type, flags (ranged, artist), value, optional low/high range and, for textures, the texture name.
//
// The value and both range ends share one layout per type (see the AttributeType list). Strings, texture
// names, array elements and array ranges live in owned buffers; changing the type frees the buffers of the old
// one. Getters answer false and leave their outputs alone when the attribute is of another type; range setters
// answer false likewise. Setting a range does not mark the attribute ranged: its creator calls SetRanged.
// Reference counted; main thread.
#pragma once

#include "NiShaderDescriptionBase.h"

#include <cstdint>

class NiShaderAttributeDescription : public NiShaderDescriptionBase
{
public:
    enum AttributeType : std::uint32_t
    {
        ATTRIB_TYPE_UNDEFINED = 0,
        ATTRIB_TYPE_BOOL = 1,        // one byte
        ATTRIB_TYPE_STRING = 2,      // owned text
        ATTRIB_TYPE_UNSIGNEDINT = 3, // u32
        ATTRIB_TYPE_FLOAT = 4,       // f32
        ATTRIB_TYPE_POINT2 = 5,      // 2 x f32
        ATTRIB_TYPE_POINT3 = 6,      // 3 x f32
        ATTRIB_TYPE_POINT4 = 7,      // 4 x f32
        ATTRIB_TYPE_MATRIX3 = 8,     // 3 rows of 3 x f32, each row padded to 4 floats
        ATTRIB_TYPE_TRANSFORM = 9,   // 16 x f32
        ATTRIB_TYPE_COLOR = 10,      // r, g, b, a
        ATTRIB_TYPE_TEXTURE = 11,    // texture slot; the name is kept apart
        ATTRIB_TYPE_ARRAY = 14       // owned elements, element type and size, count
    };

    enum Flags : std::uint32_t
    {
        ATTRIB_FLAGS_RANGED = 0x1,
        ATTRIB_FLAGS_ARTIST = 0x2
    };

    // Object kinds of the lights and texture effects that shader files refer to.
    enum ObjectKind : std::uint32_t
    {
        OT_EFFECT_GENERALLIGHT = 1,
        OT_EFFECT_POINTLIGHT = 2,
        OT_EFFECT_DIRECTIONALLIGHT = 3,
        OT_EFFECT_SPOTLIGHT = 4,
        OT_EFFECT_ENVIRONMENTMAP = 5,
        OT_EFFECT_PROJECTEDSHADOWMAP = 6,
        OT_EFFECT_PROJECTEDLIGHTMAP = 7,
        OT_EFFECT_FOGMAP = 8
    };

    NiShaderAttributeDescription();
    ~NiShaderAttributeDescription() override;

    std::uint32_t GetType() const { return m_uiType; }
    std::uint32_t GetFlags() const { return m_uiFlags; }
    bool IsRanged() const { return (m_uiFlags & ATTRIB_FLAGS_RANGED) != 0; }
    bool IsArtist() const { return (m_uiFlags & ATTRIB_FLAGS_ARTIST) != 0; }

    // Switches the type, freeing the buffers of the old one (string text; array elements and ranges) and
    // resetting the text length / element count. Setting the same type changes nothing.
    void SetType(std::uint32_t uiType);
    void SetRanged(bool bRanged);
    void SetArtist(bool bArtist);

    // Value setters: each switches the type as SetType does, then stores.
    void SetValueBool(bool bValue);
    // A null or empty text frees the buffer; a buffer larger than the text is reused.
    void SetValueString(const char* pcValue);
    void SetValueUnsignedInt(std::uint32_t uiValue);
    void SetValueFloat(float fValue);
    void SetValuePoint2(const float afValue[2]);
    void SetValuePoint3(const float afValue[3]);
    void SetValuePoint4(const float afValue[4]);
    // Nine floats, row by row.
    void SetValueMatrix3(const float afValue[9]);
    void SetValueTransform(const float afValue[16]);
    void SetValueColor(float fR, float fG, float fB, float fA);
    // Alpha 1.
    void SetValueColor(float fR, float fG, float fB);
    // The texture name is copied like a string value (null or empty frees it).
    void SetValueTexture(std::uint32_t uiSlot, const char* pcTextureName);
    // Copies uiElementSize x uiCount bytes; a large enough element buffer is reused.
    void SetValueArray(const void* pvData, std::uint32_t uiElementType, std::uint32_t uiElementSize,
                       std::uint32_t uiCount);

    bool GetValueBool(bool& bValue) const;
    bool GetValueString(const char*& pcValue) const;
    bool GetValueUnsignedInt(std::uint32_t& uiValue) const;
    bool GetValueFloat(float& fValue) const;
    bool GetValuePoint2(float afValue[2]) const;
    bool GetValuePoint3(float afValue[3]) const;
    bool GetValuePoint4(float afValue[4]) const;
    bool GetValueMatrix3(float afValue[9]) const;
    // Copies the 64 bytes only when uiBufferSize is at least 64; true whenever the type is transform.
    bool GetValueTransform(float* pfValue, std::uint32_t uiBufferSize) const;
    bool GetValueColor(float afValue[4]) const;
    bool GetValueTexture(std::uint32_t& uiSlot, const char*& pcTextureName) const;
    bool GetValueArray(const void*& pvData, std::uint32_t& uiElementType, std::uint32_t& uiElementSize,
                       std::uint32_t& uiCount) const;

    // Range setters. The unsigned-int range is also taken by string attributes.
    bool SetRangeUnsignedInt(std::uint32_t uiLow, std::uint32_t uiHigh);
    bool SetRangeFloat(float fLow, float fHigh);
    bool SetRangePoint2(const float afLow[2], const float afHigh[2]);
    bool SetRangePoint3(const float afLow[3], const float afHigh[3]);
    bool SetRangePoint4(const float afLow[4], const float afHigh[4]);
    bool SetRangeColor(float fLowR, float fLowG, float fLowB, float fLowA, float fHighR, float fHighG, float fHighB,
                       float fHighA);
    // Alpha 1 at both ends.
    bool SetRangeColor(float fLowR, float fLowG, float fLowB, float fHighR, float fHighG, float fHighB);
    // Accepted only for the array's own element size and count; copies element size x count bytes of each end
    // into new buffers (both ends null when either input is null).
    bool SetRangeArray(std::uint32_t uiElementSize, std::uint32_t uiCount, const void* pvLow, const void* pvHigh);

    bool GetRangeUnsignedInt(std::uint32_t& uiLow, std::uint32_t& uiHigh) const;
    bool GetRangeFloat(float& fLow, float& fHigh) const;
    bool GetRangePoint2(float afLow[2], float afHigh[2]) const;
    bool GetRangePoint3(float afLow[3], float afHigh[3]) const;
    bool GetRangePoint4(float afLow[4], float afHigh[4]) const;
    bool GetRangeColor(float afLow[4], float afHigh[4]) const;
    bool GetRangeArray(const void*& pvLow, const void*& pvHigh) const;

    // Copies name, description, type, flags, the value and, for the types that have one, the range.
    void CopyFrom(const NiShaderAttributeDescription& kOther);

    // Size in bytes of a value of the type (0 for string, texture, array and unknown codes).
    static std::uint32_t GetValueSize(std::uint32_t uiType);
    // "GeneralLight" .. "FogMap" for the object kinds 1-8; null for any other.
    static const char* GetObjectKindName(std::uint32_t uiKind);

private:
    // The 64-byte value layout shared by the value and both range ends.
    union Value
    {
        bool m_bBool;
        char* m_pcString;
        std::uint32_t m_uiUnsignedInt;
        float m_fFloat;
        float m_afFloats[16];
        std::uint32_t m_uiTextureSlot;
        struct
        {
            void* m_pvData;
            std::uint32_t m_uiElementType;
            std::uint32_t m_uiElementSize;
        } m_kArray;
    };
    static_assert(sizeof(Value) == 64, "the value layout is 64 bytes");

    void FreeTypeBuffers();
    bool GetFloats(std::uint32_t uiType, std::uint32_t uiCount, float* pfValue) const;
    void SetFloats(std::uint32_t uiType, std::uint32_t uiCount, const float* pfValue);
    bool SetRangeFloats(std::uint32_t uiType, std::uint32_t uiCount, const float* pfLow, const float* pfHigh);
    bool GetRangeFloats(std::uint32_t uiType, std::uint32_t uiCount, float* pfLow, float* pfHigh) const;
    static void CopyText(char*& pcBuffer, std::uint32_t& uiBufferSize, const char* pcText);

    std::uint32_t m_uiType = ATTRIB_TYPE_UNDEFINED;
    std::uint32_t m_uiFlags = 0;
    Value m_kValue;
    // String: allocated size of the text buffer; array: element count.
    std::uint32_t m_uiLength = 0;
    Value m_kLow;
    Value m_kHigh;
    char* m_pcTextureName = nullptr;
    std::uint32_t m_uiTextureNameSize = 0;
};

typedef NiRefPtr<NiShaderAttributeDescription> NiShaderAttributeDescriptionPtr;
