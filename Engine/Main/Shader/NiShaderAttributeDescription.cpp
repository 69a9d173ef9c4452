/*
 * Holds one typed shader value in a 64-byte union, with two more unions of the same layout for the
 * low and high range ends. Value setters go through SetType, which frees what the old type owned
 * and zeroes all three unions before the new value is stored. Range setters and getters compare
 * the stored type instead and refuse a mismatch, so a value has to be set before its range.
 * m_uiLength serves two types: text buffer size for strings, element count for arrays. The texture
 * name sits outside the unions and has its own lifetime, so a type switch leaves it in place.
 */
#include "NiShaderAttributeDescription.h"

#include "NiEngineAlloc.h"

#include <cstring>

namespace
{
// A copy of uiSize bytes of pvData in a new engine buffer; null for no data or no memory.
void* NewAttributeBuffer(const void* pvData, size_t stSize)
{
    if (!pvData)
        return nullptr;
    void* pvCopy = NiEngineAlloc(stSize);
    // A zero size still asks for a buffer but skips the copy.
    if (pvCopy && stSize > 0)
        std::memcpy(pvCopy, pvData, stSize);
    return pvCopy;
}
} // namespace

// The unions have no default initialisers, so they are cleared by hand. This also makes their
// pointer members null before the first SetType or the destructor looks at them.
NiShaderAttributeDescription::NiShaderAttributeDescription()
{
    std::memset(&m_kValue, 0, sizeof(m_kValue));
    std::memset(&m_kLow, 0, sizeof(m_kLow));
    std::memset(&m_kHigh, 0, sizeof(m_kHigh));
}

// FreeTypeBuffers covers only what the current type owns inside the unions. The texture name is
// released separately because it can outlive a switch away from the texture type.
NiShaderAttributeDescription::~NiShaderAttributeDescription()
{
    FreeTypeBuffers();
    NiEngineFree(m_pcTextureName);
}

// Uses m_uiType to decide which union members are pointers, so it must run while m_uiType still
// names the type that filled them. Types other than string and array own nothing in the unions and
// only have the length reset.
void NiShaderAttributeDescription::FreeTypeBuffers()
{
    if (m_uiType == ATTRIB_TYPE_STRING)
    {
        // Only the value is freed for a string: its range ends hold unsigned integers in the same
        // bytes, and freeing those as pointers would corrupt the heap.
        NiEngineFree(m_kValue.m_pcString);
        m_kValue.m_pcString = nullptr;
    }
    else if (m_uiType == ATTRIB_TYPE_ARRAY)
    {
        NiEngineFree(m_kValue.m_kArray.m_pvData);
        NiEngineFree(m_kLow.m_kArray.m_pvData);
        NiEngineFree(m_kHigh.m_kArray.m_pvData);
        m_kValue.m_kArray.m_pvData = nullptr;
        m_kLow.m_kArray.m_pvData = nullptr;
        m_kHigh.m_kArray.m_pvData = nullptr;
    }
    m_uiLength = 0;
}

// Flags, name, description and texture name survive the switch. The early return for an unchanged
// type also keeps the range and lets CopyText and SetValueArray reuse the existing buffer.
void NiShaderAttributeDescription::SetType(std::uint32_t uiType)
{
    if (uiType == m_uiType)
        return;
    FreeTypeBuffers();
    // Clearing is needed because the unions are reinterpreted under the new type. Without it, the
    // bits of an old float or integer would be read as a buffer pointer once the type becomes
    // string or array, and then be freed.
    std::memset(&m_kValue, 0, sizeof(m_kValue));
    std::memset(&m_kLow, 0, sizeof(m_kLow));
    std::memset(&m_kHigh, 0, sizeof(m_kHigh));
    m_uiType = uiType;
}

void NiShaderAttributeDescription::SetRanged(bool bRanged)
{
    if (bRanged)
        m_uiFlags |= ATTRIB_FLAGS_RANGED;
    else
        m_uiFlags &= ~std::uint32_t(ATTRIB_FLAGS_RANGED);
}

void NiShaderAttributeDescription::SetArtist(bool bArtist)
{
    if (bArtist)
        m_uiFlags |= ATTRIB_FLAGS_ARTIST;
    else
        m_uiFlags &= ~std::uint32_t(ATTRIB_FLAGS_ARTIST);
}

// Shared by string values and texture names. uiBufferSize is the allocated size, terminator
// included, and not the text length, so it stays the same when a shorter text is stored in the
// buffer.
void NiShaderAttributeDescription::CopyText(char*& pcBuffer, std::uint32_t& uiBufferSize, const char* pcText)
{
    if (!pcText || pcText[0] == '\0')
    {
        NiEngineFree(pcBuffer);
        pcBuffer = nullptr;
        uiBufferSize = 0;
        return;
    }
    const size_t stLength = std::strlen(pcText);
    // Strictly greater, to leave room for the terminator. A buffer made for "Color" has size 6:
    // another 5-character text fits since 6 > 5, while a 6-character text needs 7 bytes and gets a
    // new buffer.
    if (pcBuffer && uiBufferSize > stLength)
    {
        // memmove, because the source may lie inside this same buffer, for example when a caller
        // passes back a pointer from GetValueString.
        std::memmove(pcBuffer, pcText, stLength + 1);
        return;
    }
    char* pcNew = static_cast<char*>(NiEngineAlloc(stLength + 1));
    // Without memory the old text and its size stay as they were.
    if (!pcNew)
        return;
    // The copy comes before the free, so the old buffer is given up only once its replacement is
    // complete.
    std::memcpy(pcNew, pcText, stLength + 1);
    NiEngineFree(pcBuffer);
    pcBuffer = pcNew;
    uiBufferSize = static_cast<std::uint32_t>(stLength + 1);
}

// uiCount may be at most 16, the float capacity of the union, and pfValue must point to that many
// floats. When the type does not change, floats past uiCount keep their earlier contents.
void NiShaderAttributeDescription::SetFloats(std::uint32_t uiType, std::uint32_t uiCount, const float* pfValue)
{
    SetType(uiType);
    std::memcpy(m_kValue.m_afFloats, pfValue, uiCount * sizeof(float));
}

// The type must match exactly, even where layouts agree: a color is not readable as a point4
// although both are four floats.
bool NiShaderAttributeDescription::GetFloats(std::uint32_t uiType, std::uint32_t uiCount, float* pfValue) const
{
    if (m_uiType != uiType)
        return false;
    std::memcpy(pfValue, m_kValue.m_afFloats, uiCount * sizeof(float));
    return true;
}

void NiShaderAttributeDescription::SetValueBool(bool bValue)
{
    SetType(ATTRIB_TYPE_BOOL);
    m_kValue.m_bBool = bValue;
}

// SetType has to come first: it guarantees that m_pcString is either null or a text buffer whose
// size is m_uiLength, which is what CopyText expects.
void NiShaderAttributeDescription::SetValueString(const char* pcValue)
{
    SetType(ATTRIB_TYPE_STRING);
    CopyText(m_kValue.m_pcString, m_uiLength, pcValue);
}

void NiShaderAttributeDescription::SetValueUnsignedInt(std::uint32_t uiValue)
{
    SetType(ATTRIB_TYPE_UNSIGNEDINT);
    m_kValue.m_uiUnsignedInt = uiValue;
}

void NiShaderAttributeDescription::SetValueFloat(float fValue)
{
    SetType(ATTRIB_TYPE_FLOAT);
    m_kValue.m_fFloat = fValue;
}

void NiShaderAttributeDescription::SetValuePoint2(const float afValue[2])
{
    SetFloats(ATTRIB_TYPE_POINT2, 2, afValue);
}

void NiShaderAttributeDescription::SetValuePoint3(const float afValue[3])
{
    SetFloats(ATTRIB_TYPE_POINT3, 3, afValue);
}

void NiShaderAttributeDescription::SetValuePoint4(const float afValue[4])
{
    SetFloats(ATTRIB_TYPE_POINT4, 4, afValue);
}

// Spreads nine packed floats over rows of four, so SetFloats cannot be used. Row 1, column 2 is
// afValue[5] and lands in m_afFloats[6]. The padding at indices 3, 7 and 11 is not written; it is
// zero after a type switch.
void NiShaderAttributeDescription::SetValueMatrix3(const float afValue[9])
{
    SetType(ATTRIB_TYPE_MATRIX3);
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++)
        std::memcpy(&m_kValue.m_afFloats[uiRow * 4], &afValue[uiRow * 3], 3 * sizeof(float));
}

void NiShaderAttributeDescription::SetValueTransform(const float afValue[16])
{
    SetFloats(ATTRIB_TYPE_TRANSFORM, 16, afValue);
}

// Gathers the channels into an array in r, g, b, a order, the order in which GetValueColor hands
// them back.
void NiShaderAttributeDescription::SetValueColor(float fR, float fG, float fB, float fA)
{
    const float afColor[4] = {fR, fG, fB, fA};
    SetFloats(ATTRIB_TYPE_COLOR, 4, afColor);
}

void NiShaderAttributeDescription::SetValueColor(float fR, float fG, float fB)
{
    SetValueColor(fR, fG, fB, 1.0f);
}

// The slot takes the union, so the name and its buffer size have their own members and m_uiLength
// is not used for textures.
void NiShaderAttributeDescription::SetValueTexture(std::uint32_t uiSlot, const char* pcTextureName)
{
    SetType(ATTRIB_TYPE_TEXTURE);
    m_kValue.m_uiTextureSlot = uiSlot;
    CopyText(m_pcTextureName, m_uiTextureNameSize, pcTextureName);
}

// The element type is only recorded; sizes come from uiElementSize and uiCount alone. A null
// pvData sets the shape without copying elements.
void NiShaderAttributeDescription::SetValueArray(const void* pvData, std::uint32_t uiElementType,
                                                 std::uint32_t uiElementSize, std::uint32_t uiCount)
{
    SetType(ATTRIB_TYPE_ARRAY);
    // The current capacity is derived from the stored shape, as no separate size is kept. After a
    // type switch both factors are zero. Shrinking from 4 x 10 to 4 x 2 makes later calls count 8
    // bytes, so growing again allocates.
    const size_t stOldBytes = size_t(m_kValue.m_kArray.m_uiElementSize) * m_uiLength;
    const size_t stNewBytes = size_t(uiElementSize) * uiCount;
    // Equal byte counts are not enough to keep the range: going from 4 x 10 to 8 x 5 reuses the
    // 40-byte element buffer but still drops both ends.
    if (m_kValue.m_kArray.m_uiElementSize != uiElementSize || m_uiLength != uiCount)
    {
        // The range ends were sized for the old shape; a reader would take them for the new one.
        NiEngineFree(m_kLow.m_kArray.m_pvData);
        NiEngineFree(m_kHigh.m_kArray.m_pvData);
        m_kLow.m_kArray.m_pvData = nullptr;
        m_kHigh.m_kArray.m_pvData = nullptr;
    }
    if (!m_kValue.m_kArray.m_pvData || stOldBytes < stNewBytes)
    {
        void* pvNew = NiEngineAlloc(stNewBytes);
        // The element buffer and its shape are still the old pair here, since the shape fields are
        // written only after the allocation has succeeded.
        if (!pvNew)
            return;
        NiEngineFree(m_kValue.m_kArray.m_pvData);
        m_kValue.m_kArray.m_pvData = pvNew;
    }
    if (pvData && stNewBytes > 0)
        std::memmove(m_kValue.m_kArray.m_pvData, pvData, stNewBytes);
    m_kValue.m_kArray.m_uiElementType = uiElementType;
    m_kValue.m_kArray.m_uiElementSize = uiElementSize;
    m_uiLength = uiCount;
}

bool NiShaderAttributeDescription::GetValueBool(bool& bValue) const
{
    if (m_uiType != ATTRIB_TYPE_BOOL)
        return false;
    bValue = m_kValue.m_bBool;
    return true;
}

// Hands out the internal pointer, not a copy; it is null when the text was set to null or empty. A
// later string set may overwrite or free it, and a type switch or destruction frees it.
bool NiShaderAttributeDescription::GetValueString(const char*& pcValue) const
{
    if (m_uiType != ATTRIB_TYPE_STRING)
        return false;
    pcValue = m_kValue.m_pcString;
    return true;
}

bool NiShaderAttributeDescription::GetValueUnsignedInt(std::uint32_t& uiValue) const
{
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT)
        return false;
    uiValue = m_kValue.m_uiUnsignedInt;
    return true;
}

bool NiShaderAttributeDescription::GetValueFloat(float& fValue) const
{
    if (m_uiType != ATTRIB_TYPE_FLOAT)
        return false;
    fValue = m_kValue.m_fFloat;
    return true;
}

bool NiShaderAttributeDescription::GetValuePoint2(float afValue[2]) const
{
    return GetFloats(ATTRIB_TYPE_POINT2, 2, afValue);
}

bool NiShaderAttributeDescription::GetValuePoint3(float afValue[3]) const
{
    return GetFloats(ATTRIB_TYPE_POINT3, 3, afValue);
}

bool NiShaderAttributeDescription::GetValuePoint4(float afValue[4]) const
{
    return GetFloats(ATTRIB_TYPE_POINT4, 4, afValue);
}

// Reverses the spreading of SetValueMatrix3: m_afFloats[6] returns to afValue[5], and the padding
// floats are left out.
bool NiShaderAttributeDescription::GetValueMatrix3(float afValue[9]) const
{
    if (m_uiType != ATTRIB_TYPE_MATRIX3)
        return false;
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++)
        std::memcpy(&afValue[uiRow * 3], &m_kValue.m_afFloats[uiRow * 4], 3 * sizeof(float));
    return true;
}

// uiBufferSize counts bytes, not floats: passing 16 for sixteen floats copies nothing yet still
// returns true.
bool NiShaderAttributeDescription::GetValueTransform(float* pfValue, std::uint32_t uiBufferSize) const
{
    if (m_uiType != ATTRIB_TYPE_TRANSFORM)
        return false;
    if (uiBufferSize >= sizeof(m_kValue.m_afFloats))
        std::memcpy(pfValue, m_kValue.m_afFloats, sizeof(m_kValue.m_afFloats));
    return true;
}

bool NiShaderAttributeDescription::GetValueColor(float afValue[4]) const
{
    return GetFloats(ATTRIB_TYPE_COLOR, 4, afValue);
}

// The name pointer stays owned by this object and is null when no name was given.
bool NiShaderAttributeDescription::GetValueTexture(std::uint32_t& uiSlot, const char*& pcTextureName) const
{
    if (m_uiType != ATTRIB_TYPE_TEXTURE)
        return false;
    uiSlot = m_kValue.m_uiTextureSlot;
    pcTextureName = m_pcTextureName;
    return true;
}

// The elements stay owned by this object. The count comes from m_uiLength, the rest from the
// union.
bool NiShaderAttributeDescription::GetValueArray(const void*& pvData, std::uint32_t& uiElementType,
                                                 std::uint32_t& uiElementSize, std::uint32_t& uiCount) const
{
    if (m_uiType != ATTRIB_TYPE_ARRAY)
        return false;
    pvData = m_kValue.m_kArray.m_pvData;
    uiElementType = m_kValue.m_kArray.m_uiElementType;
    uiElementSize = m_kValue.m_kArray.m_uiElementSize;
    uiCount = m_uiLength;
    return true;
}

// A string can carry this range because its text pointer lives in m_kValue, leaving the two range
// unions free for integers. The ends are stored as given, without checking that low is below high.
bool NiShaderAttributeDescription::SetRangeUnsignedInt(std::uint32_t uiLow, std::uint32_t uiHigh)
{
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING)
        return false;
    m_kLow.m_uiUnsignedInt = uiLow;
    m_kHigh.m_uiUnsignedInt = uiHigh;
    return true;
}

// Unlike SetFloats this never switches the type, since that would wipe the value. A mismatch
// returns before either end is touched. uiCount is bound by the same limit of 16.
bool NiShaderAttributeDescription::SetRangeFloats(std::uint32_t uiType, std::uint32_t uiCount, const float* pfLow,
                                                  const float* pfHigh)
{
    if (m_uiType != uiType)
        return false;
    std::memcpy(m_kLow.m_afFloats, pfLow, uiCount * sizeof(float));
    std::memcpy(m_kHigh.m_afFloats, pfHigh, uiCount * sizeof(float));
    return true;
}

bool NiShaderAttributeDescription::SetRangeFloat(float fLow, float fHigh)
{
    return SetRangeFloats(ATTRIB_TYPE_FLOAT, 1, &fLow, &fHigh);
}

bool NiShaderAttributeDescription::SetRangePoint2(const float afLow[2], const float afHigh[2])
{
    return SetRangeFloats(ATTRIB_TYPE_POINT2, 2, afLow, afHigh);
}

bool NiShaderAttributeDescription::SetRangePoint3(const float afLow[3], const float afHigh[3])
{
    return SetRangeFloats(ATTRIB_TYPE_POINT3, 3, afLow, afHigh);
}

bool NiShaderAttributeDescription::SetRangePoint4(const float afLow[4], const float afHigh[4])
{
    return SetRangeFloats(ATTRIB_TYPE_POINT4, 4, afLow, afHigh);
}

bool NiShaderAttributeDescription::SetRangeColor(float fLowR, float fLowG, float fLowB, float fLowA, float fHighR,
                                                 float fHighG, float fHighB, float fHighA)
{
    const float afLow[4] = {fLowR, fLowG, fLowB, fLowA};
    const float afHigh[4] = {fHighR, fHighG, fHighB, fHighA};
    return SetRangeFloats(ATTRIB_TYPE_COLOR, 4, afLow, afHigh);
}

bool NiShaderAttributeDescription::SetRangeColor(float fLowR, float fLowG, float fLowB, float fHighR, float fHighG,
                                                 float fHighB)
{
    return SetRangeColor(fLowR, fLowG, fLowB, 1.0f, fHighR, fHighG, fHighB, 1.0f);
}

// The shape check keeps the ends as large as the element buffer, so a reader can apply the array's
// own size and count to them. For a 4 x 10 array, a 4 x 8 range is refused and the existing range
// stays.
bool NiShaderAttributeDescription::SetRangeArray(std::uint32_t uiElementSize, std::uint32_t uiCount, const void* pvLow,
                                                 const void* pvHigh)
{
    if (m_uiType != ATTRIB_TYPE_ARRAY || uiElementSize != m_kValue.m_kArray.m_uiElementSize || uiCount != m_uiLength)
        return false;

    NiEngineFree(m_kLow.m_kArray.m_pvData);
    NiEngineFree(m_kHigh.m_kArray.m_pvData);
    m_kLow.m_kArray.m_pvData = nullptr;
    m_kHigh.m_kArray.m_pvData = nullptr;
    // A missing end clears the range, which has already been freed above, and counts as success.
    if (!pvLow || !pvHigh)
        return true;

    // Each end holds exactly what the element buffer holds: element size x count bytes.
    const size_t stBytes = size_t(uiElementSize) * uiCount;
    m_kLow.m_kArray.m_pvData = NewAttributeBuffer(pvLow, stBytes);
    m_kHigh.m_kArray.m_pvData = NewAttributeBuffer(pvHigh, stBytes);
    // A range is kept whole or not at all: if one allocation fails, the other end is freed too.
    // The result is still true, so GetRangeArray returning null ends is how a caller sees that
    // nothing was stored.
    if (!m_kLow.m_kArray.m_pvData || !m_kHigh.m_kArray.m_pvData)
    {
        NiEngineFree(m_kLow.m_kArray.m_pvData);
        NiEngineFree(m_kHigh.m_kArray.m_pvData);
        m_kLow.m_kArray.m_pvData = nullptr;
        m_kHigh.m_kArray.m_pvData = nullptr;
    }
    return true;
}

bool NiShaderAttributeDescription::GetRangeUnsignedInt(std::uint32_t& uiLow, std::uint32_t& uiHigh) const
{
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING)
        return false;
    uiLow = m_kLow.m_uiUnsignedInt;
    uiHigh = m_kHigh.m_uiUnsignedInt;
    return true;
}

bool NiShaderAttributeDescription::GetRangeFloats(std::uint32_t uiType, std::uint32_t uiCount, float* pfLow,
                                                  float* pfHigh) const
{
    if (m_uiType != uiType)
        return false;
    std::memcpy(pfLow, m_kLow.m_afFloats, uiCount * sizeof(float));
    std::memcpy(pfHigh, m_kHigh.m_afFloats, uiCount * sizeof(float));
    return true;
}

bool NiShaderAttributeDescription::GetRangeFloat(float& fLow, float& fHigh) const
{
    return GetRangeFloats(ATTRIB_TYPE_FLOAT, 1, &fLow, &fHigh);
}

bool NiShaderAttributeDescription::GetRangePoint2(float afLow[2], float afHigh[2]) const
{
    return GetRangeFloats(ATTRIB_TYPE_POINT2, 2, afLow, afHigh);
}

bool NiShaderAttributeDescription::GetRangePoint3(float afLow[3], float afHigh[3]) const
{
    return GetRangeFloats(ATTRIB_TYPE_POINT3, 3, afLow, afHigh);
}

bool NiShaderAttributeDescription::GetRangePoint4(float afLow[4], float afHigh[4]) const
{
    return GetRangeFloats(ATTRIB_TYPE_POINT4, 4, afLow, afHigh);
}

bool NiShaderAttributeDescription::GetRangeColor(float afLow[4], float afHigh[4]) const
{
    return GetRangeFloats(ATTRIB_TYPE_COLOR, 4, afLow, afHigh);
}

// True only says that the type is array; both ends are null when no range is held.
bool NiShaderAttributeDescription::GetRangeArray(const void*& pvLow, const void*& pvHigh) const
{
    if (m_uiType != ATTRIB_TYPE_ARRAY)
        return false;
    pvLow = m_kLow.m_kArray.m_pvData;
    pvHigh = m_kHigh.m_kArray.m_pvData;
    return true;
}

// Rebuilds the value through the ordinary setters, so strings, texture names and arrays get
// buffers of their own and nothing is shared with kOther.
void NiShaderAttributeDescription::CopyFrom(const NiShaderAttributeDescription& kOther)
{
    // Copying onto itself must stop here: clearing the texture name below would otherwise destroy
    // the source.
    if (&kOther == this)
        return;

    SetName(kOther.GetName());
    SetDescription(kOther.GetDescription());
    SetType(kOther.m_uiType);
    m_uiFlags = kOther.m_uiFlags;
    // SetType does not touch the texture name, so an old one is dropped here; the texture case
    // sets it again from kOther.
    CopyText(m_pcTextureName, m_uiTextureNameSize, nullptr);

    const Value& kValue = kOther.m_kValue;
    switch (kOther.m_uiType)
    {
    case ATTRIB_TYPE_BOOL:
        SetValueBool(kValue.m_bBool);
        break;
    case ATTRIB_TYPE_STRING:
        SetValueString(kValue.m_pcString);
        SetRangeUnsignedInt(kOther.m_kLow.m_uiUnsignedInt, kOther.m_kHigh.m_uiUnsignedInt);
        break;
    case ATTRIB_TYPE_UNSIGNEDINT:
        SetValueUnsignedInt(kValue.m_uiUnsignedInt);
        SetRangeUnsignedInt(kOther.m_kLow.m_uiUnsignedInt, kOther.m_kHigh.m_uiUnsignedInt);
        break;
    case ATTRIB_TYPE_FLOAT:
    case ATTRIB_TYPE_POINT2:
    case ATTRIB_TYPE_POINT3:
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
        // Copies four floats whatever the width, so one path serves one to four components. The
        // union holds sixteen, so this stays within bounds on both sides.
        SetFloats(kOther.m_uiType, 4, kValue.m_afFloats);
        SetRangeFloats(kOther.m_uiType, 4, kOther.m_kLow.m_afFloats, kOther.m_kHigh.m_afFloats);
        break;
    case ATTRIB_TYPE_MATRIX3:
    case ATTRIB_TYPE_TRANSFORM:
        // All sixteen floats go across as stored, including the row padding of a matrix3, which
        // makes the repacking of SetValueMatrix3 unnecessary. No range is copied for these types.
        SetFloats(kOther.m_uiType, 16, kValue.m_afFloats);
        break;
    case ATTRIB_TYPE_TEXTURE:
        SetValueTexture(kValue.m_uiTextureSlot, kOther.m_pcTextureName);
        break;
    case ATTRIB_TYPE_ARRAY:
        SetValueArray(kValue.m_kArray.m_pvData, kValue.m_kArray.m_uiElementType, kValue.m_kArray.m_uiElementSize,
                      kOther.m_uiLength);
        // Has to follow SetValueArray, because SetRangeArray compares against the shape set there.
        // If the elements could not be allocated, the old shape remains and the range is refused.
        SetRangeArray(kValue.m_kArray.m_uiElementSize, kOther.m_uiLength, kOther.m_kLow.m_kArray.m_pvData,
                      kOther.m_kHigh.m_kArray.m_pvData);
        break;
    default:
        break;
    }
}

// These are the sizes as callers pass values, not as the union stores them: a matrix3 counts 9 x 4
// = 36 bytes, although its padded rows take 48 inside.
std::uint32_t NiShaderAttributeDescription::GetValueSize(std::uint32_t uiType)
{
    switch (uiType)
    {
    case ATTRIB_TYPE_BOOL:
        return 1;
    case ATTRIB_TYPE_UNSIGNEDINT:
    case ATTRIB_TYPE_FLOAT:
        return 4;
    case ATTRIB_TYPE_POINT2:
        return 8;
    case ATTRIB_TYPE_POINT3:
        return 12;
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
        return 16;
    case ATTRIB_TYPE_MATRIX3:
        return 36;
    case ATTRIB_TYPE_TRANSFORM:
        return 64;
    default:
        return 0;
    }
}

const char* NiShaderAttributeDescription::GetObjectKindName(std::uint32_t uiKind)
{
    static const char* const s_apcObjectKindNames[] = {"GeneralLight",      "PointLight",     "DirectionalLight",
                                                       "SpotLight",         "EnvironmentMap", "ProjectedShadowMap",
                                                       "ProjectedLightMap", "FogMap"};
    // The names start at kind 1, hence the subtraction below: kind 2 reads index 1, "PointLight".
    // Kinds 0 and 9 both return null here. The list must keep the order of the ObjectKind values.
    if (uiKind < OT_EFFECT_GENERALLIGHT || uiKind > OT_EFFECT_FOGMAP)
        return nullptr;
    return s_apcObjectKindNames[uiKind - OT_EFFECT_GENERALLIGHT];
}
