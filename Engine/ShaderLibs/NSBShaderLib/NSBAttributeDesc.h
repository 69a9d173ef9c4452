// NSBAttributeDesc: one named, typed value of a binary shader (an attribute), with its optional range.
//
// Owned by its NSBAttributeTable. Value setters make the attribute of their type; range setters and value
// getters of another type return false and change nothing. Main thread only.
#pragma once

#include "NiHeapObject.h"

#include <cstdint>
#include <string>
#include <vector>

class NiByteStream;
class NiShaderAttributeDescription;

class NSBAttributeDesc : public NiHeapObject
{
public:
    enum AttribType : std::uint32_t
    {
        ATTRIB_TYPE_UNDEFINED = 0,
        ATTRIB_TYPE_BOOL = 1,
        ATTRIB_TYPE_STRING = 2,
        ATTRIB_TYPE_UNSIGNEDINT = 3,
        ATTRIB_TYPE_FLOAT = 4,
        ATTRIB_TYPE_POINT2 = 5,
        ATTRIB_TYPE_POINT3 = 6,
        ATTRIB_TYPE_POINT4 = 7,
        ATTRIB_TYPE_MATRIX3 = 8,
        ATTRIB_TYPE_MATRIX4 = 9,
        ATTRIB_TYPE_COLOR = 10,
        ATTRIB_TYPE_TEXTURE = 11,
        ATTRIB_TYPE_ARRAY = 14,
    };
    static constexpr std::uint32_t FLAG_RANGED = 1;
    static constexpr std::uint32_t FLAG_HIDDEN = 2;

    NSBAttributeDesc() = default;

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetDescription() const { return m_kDescription.empty() ? nullptr : m_kDescription.c_str(); }
    void SetDescription(const char* pcText) { m_kDescription = pcText ? pcText : ""; }
    std::uint32_t GetType() const { return m_uiType; }
    // Frees what the old type owned and clears the value.
    void SetType(std::uint32_t uiType);
    std::uint32_t GetFlags() const { return m_uiFlags; }
    bool IsHidden() const { return (m_uiFlags & FLAG_HIDDEN) != 0; }
    bool IsRanged() const { return (m_uiFlags & FLAG_RANGED) != 0; }
    void SetHidden(bool bHidden);
    void SetRanged(bool bRanged);

    void SetValue_Bool(bool bValue);
    void SetValue_UnsignedInt(std::uint32_t uiValue);
    void SetValue_Float(float fValue);
    void SetValue_Point2(const float* pfValue);
    void SetValue_Point3(const float* pfValue);
    void SetValue_Point4(const float* pfValue);
    void SetValue_Color(float fR, float fG, float fB, float fA = 1.0f);
    void SetValue_Matrix3(const float* pfNine);
    void SetValue_Matrix4(const float* pfSixteen);
    void SetValue_Texture(std::uint32_t uiSlot, const char* pcDefaultName);
    void SetValue_String(const char* pcText);
    // An array of uiCount elements of the given type (4 float .. 7 point4) and byte size.
    bool SetValue_Array(const float* pfValues, std::uint32_t uiElementType, std::uint32_t uiElementSize,
                        std::uint32_t uiCount);

    bool SetRange_UnsignedInt(std::uint32_t uiLow, std::uint32_t uiHigh);
    bool SetRange_Float(float fLow, float fHigh);
    bool SetRange_Point2(const float* pfLow, const float* pfHigh);
    bool SetRange_Point3(const float* pfLow, const float* pfHigh);
    bool SetRange_Point4(const float* pfLow, const float* pfHigh);
    bool SetRange_Color(const float* pfLow, const float* pfHigh, bool bWithAlpha);

    bool GetValue_Bool(bool& bValue) const;
    bool GetValue_UnsignedInt(std::uint32_t& uiValue) const;
    bool GetValue_Float(float& fValue) const;
    bool GetValue_Point2(float* pfValue) const;
    bool GetValue_Point3(float* pfValue) const;
    bool GetValue_Point4(float* pfValue) const;
    bool GetValue_Color(float* pfValue) const;
    bool GetValue_Matrix3(float* pfNine) const;
    // Copies the 16 floats only when the buffer holds at least 64 bytes.
    bool GetValue_Matrix4(float* pfValue, std::uint32_t uiBufferBytes) const;
    bool GetValue_Texture(std::uint32_t& uiSlot, const char*& pcDefaultName) const;
    bool GetValue_String(const char*& pcText) const;
    bool GetRange_UnsignedInt(std::uint32_t& uiLow, std::uint32_t& uiHigh) const;
    bool GetRange_Floats(float* pfLow, float* pfHigh) const;
    std::uint32_t GetArrayCount() const { return m_uiArrayCount; }
    std::uint32_t GetArrayElementType() const { return m_uiArrayElementType; }
    std::uint32_t GetArrayElementSize() const { return m_uiArrayElementSize; }
    const std::vector<float>& GetArrayValues() const { return m_kArray; }

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;

    // The engine's attribute description of this attribute (a new reference-counted object the caller holds
    // through NiRefPtr), or null for a type it has none for.
    NiShaderAttributeDescription* ToShaderAttributeDesc() const;

    // The number of floats of a float-kind type (float 1 .. point4 4, matrix3 9, matrix4 16, colour 4), else 0.
    static std::uint32_t FloatCount(std::uint32_t uiType);

private:
    bool SetRangeFloats(std::uint32_t uiType, std::uint32_t uiCount, const float* pfLow, const float* pfHigh);
    bool GetFloats(std::uint32_t uiType, float* pfValue) const;

    std::string m_kName;
    std::string m_kDescription;
    std::uint32_t m_uiType = ATTRIB_TYPE_UNDEFINED;
    std::uint32_t m_uiFlags = 0;
    bool m_bValue = false;
    std::uint32_t m_uiValue = 0;
    std::uint32_t m_uiLow = 0;
    std::uint32_t m_uiHigh = 0;
    // Floats of the float kinds; matrix3 as three rows of four (the fourth of each row unused).
    float m_afValue[16] = {};
    float m_afLow[4] = {};
    float m_afHigh[4] = {};
    std::string m_kText;
    std::vector<float> m_kArray;
    std::vector<float> m_kArrayLow;
    std::vector<float> m_kArrayHigh;
    std::uint32_t m_uiArrayElementType = 0;
    std::uint32_t m_uiArrayElementSize = 0;
    std::uint32_t m_uiArrayCount = 0;
};
