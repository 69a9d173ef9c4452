/*
 * Keeps one shader attribute as a type tag plus storage that the types share, and moves it between
 * memory, a binary stream and the engine's description object. The tag decides which fields are
 * live: value setters go through SetType, which clears the storage when the type changes, while
 * getters and range setters first compare the tag. A value or type must therefore be set before
 * its range. LoadBinary and SaveBinary walk the same field order, so a change to one needs the
 * same change in the other. ToShaderAttributeDesc copies the live fields out.
 */
#include "NSBAttributeDesc.h"

#include "NSBBinaryIO.h"
#include "NiByteStream.h"
#include "NiShaderAttributeDescription.h"

#include <cstring>

using namespace NSBBinaryIO;

// Counts the floats as packed in the stream, which for a matrix3 differs from its layout in
// m_afValue. Zero doubles as the answer "not a float kind", which GetRange_Floats relies on.
std::uint32_t NSBAttributeDesc::FloatCount(std::uint32_t uiType)
{
    switch (uiType)
    {
    case ATTRIB_TYPE_FLOAT:
        return 1;
    case ATTRIB_TYPE_POINT2:
        return 2;
    case ATTRIB_TYPE_POINT3:
        return 3;
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
        return 4;
    case ATTRIB_TYPE_MATRIX3:
        return 9;
    case ATTRIB_TYPE_MATRIX4:
        return 16;
    default:
        return 0;
    }
}

void NSBAttributeDesc::SetType(std::uint32_t uiType)
{
    // Setting the same type again keeps everything, so a new value does not lose its range: a
    // float with bounds 0 to 1 keeps them through SetValue_Float(0.5), but SetValue_Point2 on it
    // zeroes them.
    if (uiType == m_uiType)
        return;
    m_kText.clear();
    m_kArray.clear();
    m_kArrayLow.clear();
    m_kArrayHigh.clear();
    // Name, description and flags are left alone here, so an attribute marked ranged stays ranged
    // after a type change, with bounds of zero until new ones are set.
    m_uiArrayElementType = m_uiArrayElementSize = m_uiArrayCount = 0;
    m_bValue = false;
    m_uiValue = m_uiLow = m_uiHigh = 0;
    std::memset(m_afValue, 0, sizeof(m_afValue));
    std::memset(m_afLow, 0, sizeof(m_afLow));
    std::memset(m_afHigh, 0, sizeof(m_afHigh));
    m_uiType = uiType;
}

// Touches its own bit only; other bits that came in through LoadBinary stay in m_uiFlags and are
// written back by SaveBinary.
void NSBAttributeDesc::SetHidden(bool bHidden)
{
    m_uiFlags = bHidden ? (m_uiFlags | FLAG_HIDDEN) : (m_uiFlags & ~FLAG_HIDDEN);
}

// The SetRange methods store bounds without raising this flag. Until it is set, SaveBinary leaves
// the bounds out and ToShaderAttributeDesc does not pass them on.
void NSBAttributeDesc::SetRanged(bool bRanged)
{
    m_uiFlags = bRanged ? (m_uiFlags | FLAG_RANGED) : (m_uiFlags & ~FLAG_RANGED);
}

void NSBAttributeDesc::SetValue_Bool(bool bValue)
{
    SetType(ATTRIB_TYPE_BOOL);
    m_bValue = bValue;
}

void NSBAttributeDesc::SetValue_UnsignedInt(std::uint32_t uiValue)
{
    SetType(ATTRIB_TYPE_UNSIGNEDINT);
    m_uiValue = uiValue;
}

void NSBAttributeDesc::SetValue_Float(float fValue)
{
    SetType(ATTRIB_TYPE_FLOAT);
    m_afValue[0] = fValue;
}

void NSBAttributeDesc::SetValue_Point2(const float* pfValue)
{
    SetType(ATTRIB_TYPE_POINT2);
    std::memcpy(m_afValue, pfValue, 2 * sizeof(float));
}

void NSBAttributeDesc::SetValue_Point3(const float* pfValue)
{
    SetType(ATTRIB_TYPE_POINT3);
    std::memcpy(m_afValue, pfValue, 3 * sizeof(float));
}

void NSBAttributeDesc::SetValue_Point4(const float* pfValue)
{
    SetType(ATTRIB_TYPE_POINT4);
    std::memcpy(m_afValue, pfValue, 4 * sizeof(float));
}

void NSBAttributeDesc::SetValue_Color(float fR, float fG, float fB, float fA)
{
    SetType(ATTRIB_TYPE_COLOR);
    m_afValue[0] = fR;
    m_afValue[1] = fG;
    m_afValue[2] = fB;
    m_afValue[3] = fA;
}

// Spreads nine packed floats over rows of four: input 0-2 goes to slots 0-2, 3-5 to slots 4-6 and
// 6-8 to slots 8-10. Slots 3, 7 and 11 are not written and stay zero.
void NSBAttributeDesc::SetValue_Matrix3(const float* pfNine)
{
    SetType(ATTRIB_TYPE_MATRIX3);
    for (std::uint32_t uiRow = 0; uiRow < 3; ++uiRow)
        std::memcpy(&m_afValue[uiRow * 4], &pfNine[uiRow * 3], 3 * sizeof(float));
}

void NSBAttributeDesc::SetValue_Matrix4(const float* pfSixteen)
{
    SetType(ATTRIB_TYPE_MATRIX4);
    std::memcpy(m_afValue, pfSixteen, 16 * sizeof(float));
}

// The slot shares m_uiValue with unsigned ints and the name shares m_kText with strings; only the
// type tag tells them apart, which is why the getters check it first.
void NSBAttributeDesc::SetValue_Texture(std::uint32_t uiSlot, const char* pcDefaultName)
{
    SetType(ATTRIB_TYPE_TEXTURE);
    m_uiValue = uiSlot;
    m_kText = TextFrom(pcDefaultName);
}

void NSBAttributeDesc::SetValue_String(const char* pcText)
{
    SetType(ATTRIB_TYPE_STRING);
    m_kText = TextFrom(pcText);
}

bool NSBAttributeDesc::SetValue_Array(const float* pfValues, std::uint32_t uiElementType, std::uint32_t uiElementSize,
                                      std::uint32_t uiCount)
{
    // All checks run before SetType, so a refused call leaves the former value whole. The size
    // must be 4, 8, 12 or 16 bytes.
    if (uiElementType < ATTRIB_TYPE_FLOAT || uiElementType > ATTRIB_TYPE_POINT4 || uiElementSize == 0 ||
        uiElementSize % 4 != 0 || uiElementSize > 16)
        return false;
    SetType(ATTRIB_TYPE_ARRAY);
    m_uiArrayElementType = uiElementType;
    m_uiArrayElementSize = uiElementSize;
    m_uiArrayCount = uiCount;
    // The element size, not the element type, sets how much is read: 5 elements of 12 bytes take 5
    // * 3 = 15 floats from pfValues. Bounds of an earlier array are not resized here, so they can
    // differ in length from the new values.
    m_kArray.assign(pfValues, pfValues + std::size_t(uiCount) * (uiElementSize / 4));
    return true;
}

bool NSBAttributeDesc::SetRange_UnsignedInt(std::uint32_t uiLow, std::uint32_t uiHigh)
{
    // Strings share these two bounds with unsigned ints, but SaveBinary writes only the high one
    // for a string. The order of low and high is not checked.
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING)
        return false;
    m_uiLow = uiLow;
    m_uiHigh = uiHigh;
    return true;
}

// Shared by the float range setters. uiCount must not exceed 4, the length of m_afLow and
// m_afHigh, and both pointers must hold that many floats.
bool NSBAttributeDesc::SetRangeFloats(std::uint32_t uiType, std::uint32_t uiCount, const float* pfLow,
                                      const float* pfHigh)
{
    if (m_uiType != uiType)
        return false;
    std::memcpy(m_afLow, pfLow, uiCount * sizeof(float));
    std::memcpy(m_afHigh, pfHigh, uiCount * sizeof(float));
    return true;
}

bool NSBAttributeDesc::SetRange_Float(float fLow, float fHigh)
{
    return SetRangeFloats(ATTRIB_TYPE_FLOAT, 1, &fLow, &fHigh);
}

bool NSBAttributeDesc::SetRange_Point2(const float* pfLow, const float* pfHigh)
{
    return SetRangeFloats(ATTRIB_TYPE_POINT2, 2, pfLow, pfHigh);
}

bool NSBAttributeDesc::SetRange_Point3(const float* pfLow, const float* pfHigh)
{
    return SetRangeFloats(ATTRIB_TYPE_POINT3, 3, pfLow, pfHigh);
}

bool NSBAttributeDesc::SetRange_Point4(const float* pfLow, const float* pfHigh)
{
    return SetRangeFloats(ATTRIB_TYPE_POINT4, 4, pfLow, pfHigh);
}

bool NSBAttributeDesc::SetRange_Color(const float* pfLow, const float* pfHigh, bool bWithAlpha)
{
    // Without alpha only three floats are read from each pointer, so a three-float buffer is
    // enough, and both alpha bounds become 1.0.
    float afLow[4] = {pfLow[0], pfLow[1], pfLow[2], bWithAlpha ? pfLow[3] : 1.0f};
    float afHigh[4] = {pfHigh[0], pfHigh[1], pfHigh[2], bWithAlpha ? pfHigh[3] : 1.0f};
    return SetRangeFloats(ATTRIB_TYPE_COLOR, 4, afLow, afHigh);
}

// Copies one contiguous block, which fits types stored packed. A matrix3 has gaps between its rows
// and needs GetValue_Matrix3 instead. On a type mismatch pfValue is left untouched.
bool NSBAttributeDesc::GetFloats(std::uint32_t uiType, float* pfValue) const
{
    if (m_uiType != uiType)
        return false;
    std::memcpy(pfValue, m_afValue, FloatCount(uiType) * sizeof(float));
    return true;
}

bool NSBAttributeDesc::GetValue_Bool(bool& bValue) const
{
    if (m_uiType != ATTRIB_TYPE_BOOL)
        return false;
    bValue = m_bValue;
    return true;
}

bool NSBAttributeDesc::GetValue_UnsignedInt(std::uint32_t& uiValue) const
{
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT)
        return false;
    uiValue = m_uiValue;
    return true;
}

bool NSBAttributeDesc::GetValue_Float(float& fValue) const
{
    return GetFloats(ATTRIB_TYPE_FLOAT, &fValue);
}

bool NSBAttributeDesc::GetValue_Point2(float* pfValue) const
{
    return GetFloats(ATTRIB_TYPE_POINT2, pfValue);
}

bool NSBAttributeDesc::GetValue_Point3(float* pfValue) const
{
    return GetFloats(ATTRIB_TYPE_POINT3, pfValue);
}

bool NSBAttributeDesc::GetValue_Point4(float* pfValue) const
{
    return GetFloats(ATTRIB_TYPE_POINT4, pfValue);
}

bool NSBAttributeDesc::GetValue_Color(float* pfValue) const
{
    return GetFloats(ATTRIB_TYPE_COLOR, pfValue);
}

// Reverses SetValue_Matrix3 by skipping the fourth slot of each row, so output 3-5 comes from
// slots 4-6.
bool NSBAttributeDesc::GetValue_Matrix3(float* pfNine) const
{
    if (m_uiType != ATTRIB_TYPE_MATRIX3)
        return false;
    for (std::uint32_t uiRow = 0; uiRow < 3; ++uiRow)
        std::memcpy(&pfNine[uiRow * 3], &m_afValue[uiRow * 4], 3 * sizeof(float));
    return true;
}

bool NSBAttributeDesc::GetValue_Matrix4(float* pfValue, std::uint32_t uiBufferBytes) const
{
    if (m_uiType != ATTRIB_TYPE_MATRIX4)
        return false;
    // The result reports the type match alone: with a 60-byte buffer nothing is copied and the
    // method still returns true.
    if (uiBufferBytes >= 16 * sizeof(float))
        std::memcpy(pfValue, m_afValue, 16 * sizeof(float));
    return true;
}

bool NSBAttributeDesc::GetValue_Texture(std::uint32_t& uiSlot, const char*& pcDefaultName) const
{
    if (m_uiType != ATTRIB_TYPE_TEXTURE)
        return false;
    uiSlot = m_uiValue;
    pcDefaultName = TextOrNull(m_kText);
    return true;
}

bool NSBAttributeDesc::GetValue_String(const char*& pcText) const
{
    if (m_uiType != ATTRIB_TYPE_STRING)
        return false;
    pcText = TextOrNull(m_kText);
    return true;
}

bool NSBAttributeDesc::GetRange_UnsignedInt(std::uint32_t& uiLow, std::uint32_t& uiHigh) const
{
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING)
        return false;
    uiLow = m_uiLow;
    uiHigh = m_uiHigh;
    return true;
}

// Works for whichever float type is current, so the caller needs room for up to four floats in
// each buffer, or must look at GetType first.
bool NSBAttributeDesc::GetRange_Floats(float* pfLow, float* pfHigh) const
{
    std::uint32_t uiCount = FloatCount(m_uiType);
    // Matrices count 9 and 16 floats and have no bounds; letting them through would read past the
    // four-float arrays.
    if (uiCount == 0 || uiCount > 4)
        return false;
    std::memcpy(pfLow, m_afLow, uiCount * sizeof(float));
    std::memcpy(pfHigh, m_afHigh, uiCount * sizeof(float));
    return true;
}

// Reads name, description, flags and type, then a payload whose shape depends on the last two. A
// failed read returns at once and leaves the fields read so far in place, so the object should not
// be used as a complete attribute after false.
bool NSBAttributeDesc::LoadBinary(NiByteStream& kStream)
{
    std::uint32_t uiType = 0;
    if (!ReadString(kStream, m_kName) || !ReadString(kStream, m_kDescription) || !ReadU32(kStream, m_uiFlags) ||
        !ReadU32(kStream, uiType))
        return false;
    // Must come before the payload is read, because a type change wipes the very fields the cases
    // below fill.
    SetType(uiType);
    // Taken from the flags just read: it tells whether bounds follow in the stream. A wrong answer
    // would shift every later read.
    bool bRanged = IsRanged();
    switch (uiType)
    {
    case ATTRIB_TYPE_BOOL:
        return ReadBool(kStream, m_bValue);
    case ATTRIB_TYPE_STRING:
        // A string carries one bound in the stream, the high one, where an unsigned int carries
        // low and then high.
        return ReadString(kStream, m_kText) && (!bRanged || ReadU32(kStream, m_uiHigh));
    case ATTRIB_TYPE_UNSIGNEDINT:
        return ReadU32(kStream, m_uiValue) && (!bRanged || (ReadU32(kStream, m_uiLow) && ReadU32(kStream, m_uiHigh)));
    case ATTRIB_TYPE_FLOAT:
    case ATTRIB_TYPE_POINT2:
    case ATTRIB_TYPE_POINT3:
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
    {
        std::uint32_t uiCount = FloatCount(uiType);
        // Low comes before high here; arrays use the opposite order.
        return ReadFloats(kStream, m_afValue, uiCount) &&
               (!bRanged || (ReadFloats(kStream, m_afLow, uiCount) && ReadFloats(kStream, m_afHigh, uiCount)));
    }
    case ATTRIB_TYPE_MATRIX3:
    {
        // The stream holds nine packed floats, so they pass through a local buffer and
        // SetValue_Matrix3 adds the row gaps.
        float afNine[9];
        if (!ReadFloats(kStream, afNine, 9))
            return false;
        SetValue_Matrix3(afNine);
        return true;
    }
    case ATTRIB_TYPE_MATRIX4:
        return ReadFloats(kStream, m_afValue, 16);
    case ATTRIB_TYPE_TEXTURE:
        return ReadU32(kStream, m_uiValue) && ReadString(kStream, m_kText);
    case ATTRIB_TYPE_ARRAY:
    {
        if (!ReadU32(kStream, m_uiArrayCount) || !ReadU32(kStream, m_uiArrayElementType) ||
            !ReadU32(kStream, m_uiArrayElementSize))
            return false;
        if (m_uiArrayElementType < ATTRIB_TYPE_FLOAT || m_uiArrayElementType > ATTRIB_TYPE_POINT4)
            return false;
        std::uint32_t uiSize = m_uiArrayElementSize;
        if (uiSize != 4 && uiSize != 8 && uiSize != 12 && uiSize != 16)
            return false;
        std::uint32_t uiFloats = uiSize / 4;
        // Multiplied in 64 bits because the count comes from the stream: 0x40000000 elements of 4
        // floats make 2^32, which would wrap to 0 in 32 bits and pass the limit below.
        std::uint64_t uiTotal = std::uint64_t(m_uiArrayCount) * uiFloats;
        // The limit keeps the byte size within 32 bits, as 0x3FFFFFFF * 4 = 0xFFFFFFFC. Each float
        // costs 4 bytes in the stream, or 12 when high and low bounds follow. Both tests come
        // before the allocation, so a bad count does not reserve memory.
        if (uiTotal > 0x3FFFFFFFu || !CountFits(kStream, std::uint32_t(uiTotal), bRanged ? 12 : 4))
            return false;
        m_kArray.assign(std::size_t(uiTotal), 0.0f);
        if (!ReadFloats(kStream, m_kArray.data(), std::uint32_t(uiTotal)))
            return false;
        if (bRanged)
        {
            // For arrays the stream holds all the high bounds first, then all the low ones.
            m_kArrayHigh.assign(std::size_t(uiTotal), 0.0f);
            m_kArrayLow.assign(std::size_t(uiTotal), 0.0f);
            return ReadFloats(kStream, m_kArrayHigh.data(), std::uint32_t(uiTotal)) &&
                   ReadFloats(kStream, m_kArrayLow.data(), std::uint32_t(uiTotal));
        }
        return true;
    }
    // Undefined and unlisted types have no payload; the type number is kept, so saving writes it
    // back.
    default:
        return true;
    }
}

// Writes the exact sequence LoadBinary expects. Output is not rolled back on failure, so the
// stream may hold part of an attribute after false.
bool NSBAttributeDesc::SaveBinary(NiByteStream& kStream) const
{
    if (!WriteString(kStream, m_kName) || !WriteString(kStream, m_kDescription) || !WriteU32(kStream, m_uiFlags) ||
        !WriteU32(kStream, m_uiType))
        return false;
    bool bRanged = IsRanged();
    switch (m_uiType)
    {
    case ATTRIB_TYPE_BOOL:
        return WriteBool(kStream, m_bValue);
    case ATTRIB_TYPE_STRING:
        return WriteString(kStream, m_kText) && (!bRanged || WriteU32(kStream, m_uiHigh));
    case ATTRIB_TYPE_UNSIGNEDINT:
        return WriteU32(kStream, m_uiValue) &&
               (!bRanged || (WriteU32(kStream, m_uiLow) && WriteU32(kStream, m_uiHigh)));
    case ATTRIB_TYPE_FLOAT:
    case ATTRIB_TYPE_POINT2:
    case ATTRIB_TYPE_POINT3:
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
    {
        std::uint32_t uiCount = FloatCount(m_uiType);
        return WriteFloats(kStream, m_afValue, uiCount) &&
               (!bRanged || (WriteFloats(kStream, m_afLow, uiCount) && WriteFloats(kStream, m_afHigh, uiCount)));
    }
    case ATTRIB_TYPE_MATRIX3:
    {
        float afNine[9];
        // The result needs no check, since this case already proves the type it tests for.
        GetValue_Matrix3(afNine);
        return WriteFloats(kStream, afNine, 9);
    }
    case ATTRIB_TYPE_MATRIX4:
        return WriteFloats(kStream, m_afValue, 16);
    case ATTRIB_TYPE_TEXTURE:
        return WriteU32(kStream, m_uiValue) && WriteString(kStream, m_kText);
    case ATTRIB_TYPE_ARRAY:
    {
        if (!WriteU32(kStream, m_uiArrayCount) || !WriteU32(kStream, m_uiArrayElementType) ||
            !WriteU32(kStream, m_uiArrayElementSize))
            return false;
        // LoadBinary refuses these element types as well. An array made by SetType alone still has
        // element type 0 and stops here.
        if (m_uiArrayElementType < ATTRIB_TYPE_FLOAT || m_uiArrayElementType > ATTRIB_TYPE_POINT4)
            return false;
        // SetValue_Array and a successful LoadBinary keep this equal to the count times the floats
        // per element, for example 3 elements of 8 bytes give 6, which is the number the reader
        // works out for itself.
        std::uint32_t uiTotal = std::uint32_t(m_kArray.size());
        if (!WriteFloats(kStream, m_kArray.data(), uiTotal))
            return false;
        if (!bRanged)
            return true;
        // Only LoadBinary fills the array bounds, so they may be empty or of another length than
        // the values. Copies are cut or padded with zeros to the value count, because the reader
        // takes exactly that many of each.
        std::vector<float> kHigh(m_kArrayHigh), kLow(m_kArrayLow);
        kHigh.resize(uiTotal, 0.0f);
        kLow.resize(uiTotal, 0.0f);
        return WriteFloats(kStream, kHigh.data(), uiTotal) && WriteFloats(kStream, kLow.data(), uiTotal);
    }
    default:
        return true;
    }
}

NiShaderAttributeDescription* NSBAttributeDesc::ToShaderAttributeDesc() const
{
    // Refuses undefined, the unused numbers 12 and 13, and anything above 14 before allocating, so
    // the null return leaves nothing to free.
    if (m_uiType == ATTRIB_TYPE_UNDEFINED || (m_uiType > ATTRIB_TYPE_TEXTURE && m_uiType != ATTRIB_TYPE_ARRAY))
        return nullptr;
    NiShaderAttributeDescription* pkDesc = new NiShaderAttributeDescription;
    pkDesc->SetName(GetName());
    pkDesc->SetDescription(GetDescription());
    pkDesc->SetType(m_uiType);
    bool bRanged = IsRanged();
    switch (m_uiType)
    {
    case ATTRIB_TYPE_BOOL:
        pkDesc->SetValueBool(m_bValue);
        break;
    case ATTRIB_TYPE_STRING:
        pkDesc->SetValueString(TextOrNull(m_kText));
        if (bRanged)
            pkDesc->SetRangeUnsignedInt(m_uiLow, m_uiHigh);
        break;
    case ATTRIB_TYPE_UNSIGNEDINT:
        pkDesc->SetValueUnsignedInt(m_uiValue);
        if (bRanged)
            pkDesc->SetRangeUnsignedInt(m_uiLow, m_uiHigh);
        break;
    case ATTRIB_TYPE_FLOAT:
        pkDesc->SetValueFloat(m_afValue[0]);
        if (bRanged)
            pkDesc->SetRangeFloat(m_afLow[0], m_afHigh[0]);
        break;
    case ATTRIB_TYPE_POINT2:
        pkDesc->SetValuePoint2(m_afValue);
        if (bRanged)
            pkDesc->SetRangePoint2(m_afLow, m_afHigh);
        break;
    case ATTRIB_TYPE_POINT3:
        pkDesc->SetValuePoint3(m_afValue);
        if (bRanged)
            pkDesc->SetRangePoint3(m_afLow, m_afHigh);
        break;
    case ATTRIB_TYPE_POINT4:
        pkDesc->SetValuePoint4(m_afValue);
        if (bRanged)
            pkDesc->SetRangePoint4(m_afLow, m_afHigh);
        break;
    case ATTRIB_TYPE_MATRIX3:
    {
        // The engine setter is given nine packed floats, so the row gaps are removed first; the
        // matrix4 below is stored packed and goes over directly.
        float afNine[9];
        GetValue_Matrix3(afNine);
        pkDesc->SetValueMatrix3(afNine);
        break;
    }
    case ATTRIB_TYPE_MATRIX4:
        pkDesc->SetValueTransform(m_afValue);
        break;
    case ATTRIB_TYPE_COLOR:
        pkDesc->SetValueColor(m_afValue[0], m_afValue[1], m_afValue[2], m_afValue[3]);
        if (bRanged)
        {
            pkDesc->SetRanged(true);
            pkDesc->SetRangeColor(m_afLow[0], m_afLow[1], m_afLow[2], m_afLow[3], m_afHigh[0], m_afHigh[1], m_afHigh[2],
                                  m_afHigh[3]);
        }
        break;
    case ATTRIB_TYPE_TEXTURE:
        pkDesc->SetValueTexture(m_uiValue, TextOrNull(m_kText));
        break;
    case ATTRIB_TYPE_ARRAY:
        pkDesc->SetValueArray(m_kArray.data(), m_uiArrayElementType, m_uiArrayElementSize, m_uiArrayCount);
        // The bounds go over as bare pointers with the value array's size and count, so both must
        // match its length. A ranged array without matching bounds is still marked ranged below,
        // but no bounds are passed.
        if (bRanged && m_kArrayLow.size() == m_kArray.size() && m_kArrayHigh.size() == m_kArray.size())
        {
            pkDesc->SetRanged(true);
            pkDesc->SetRangeArray(m_uiArrayElementSize, m_uiArrayCount, m_kArrayLow.data(), m_kArrayHigh.data());
        }
        break;
    default:
        break;
    }
    // The flags travel as they are: bit 0 ranged, bit 1 hidden (the engine's artist bit).
    pkDesc->SetRanged(bRanged);
    pkDesc->SetArtist(IsHidden());
    return pkDesc;
}
