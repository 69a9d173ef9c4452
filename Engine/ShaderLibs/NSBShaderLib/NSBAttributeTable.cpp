/*
 * Keeps named shader attributes in insertion order and finds them by name or by a walk. The typed
 * adders share one path: NewAttribute refuses a taken name and sets the common fields, the adder
 * fills in the value and any range, and AddAttribDesc stores the result. The point adders run that
 * path through AddPoint. LoadBinary builds descriptors straight from the stream and appends them
 * without going through NewAttribute.
 */
#include "NSBAttributeTable.h"

#include "NSBBinaryIO.h"
#include "NiByteStream.h"

#include <win32crt.h>

// Linear search in insertion order, so the first match wins. A null name finds nothing, while an
// empty one finds an attribute without a name.
NSBAttributeDesc* NSBAttributeTable::GetAttributeByName(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    for (const auto& pkDesc : m_kAttributes)
    {
        const char* pcOther = pkDesc->GetName();
        // _stricmp must not be given null, so a null stored name is handled apart and counts as
        // equal to an empty one.
        if (pcOther ? _stricmp(pcOther, pcName) == 0 : *pcName == '\0')
            return pkDesc.get();
    }
    return nullptr;
}

// Does not compare names; the typed adders rely on NewAttribute having done so. After success the
// caller must not delete the pointer.
bool NSBAttributeTable::AddAttribDesc(NSBAttributeDesc* pkDesc)
{
    if (!pkDesc)
        return false;
    m_kAttributes.emplace_back(pkDesc);
    return true;
}

NSBAttributeDesc* NSBAttributeTable::GetFirstAttribute()
{
    m_stIterator = 0;
    return GetNextAttribute();
}

// Walks by index, so attributes appended during a walk are reached too and growth of the vector
// does no harm. Past the end it returns null until GetFirstAttribute resets the position.
NSBAttributeDesc* NSBAttributeTable::GetNextAttribute()
{
    if (m_stIterator >= m_kAttributes.size())
        return nullptr;
    return m_kAttributes[m_stIterator++].get();
}

// Returns a descriptor that is not yet in the table: until the caller passes it to AddAttribDesc,
// nothing else owns it. Null means the name is taken.
NSBAttributeDesc* NSBAttributeTable::NewAttribute(const char* pcName, std::uint32_t uiType, bool bHidden)
{
    // GetAttributeByName finds nothing for null, so null is looked up as an empty name; this way a
    // second nameless attribute is refused as well.
    if (GetAttributeByName(pcName ? pcName : ""))
        return nullptr;
    NSBAttributeDesc* pkDesc = new NSBAttributeDesc;
    pkDesc->SetName(pcName);
    pkDesc->SetType(uiType);
    pkDesc->SetHidden(bHidden);
    pkDesc->SetRanged(false);
    return pkDesc;
}

bool NSBAttributeTable::AddAttribDesc_Bool(const char* pcName, const char*, bool bHidden, bool bValue)
{
    NSBAttributeDesc* pkDesc = NewAttribute(pcName, NSBAttributeDesc::ATTRIB_TYPE_BOOL, bHidden);
    if (!pkDesc)
        return false;
    pkDesc->SetValue_Bool(bValue);
    return AddAttribDesc(pkDesc);
}

bool NSBAttributeTable::AddAttribDesc_UnsignedInt(const char* pcName, const char*, bool bHidden, std::uint32_t uiValue,
                                                  std::uint32_t uiLow, std::uint32_t uiHigh)
{
    NSBAttributeDesc* pkDesc = NewAttribute(pcName, NSBAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT, bHidden);
    if (!pkDesc)
        return false;
    pkDesc->SetValue_UnsignedInt(uiValue);
    // A high limit of 0 means no range, and the low limit is then ignored: 0 and 10 give a range,
    // 5 and 0 give none.
    if (uiHigh != 0)
    {
        pkDesc->SetRange_UnsignedInt(uiLow, uiHigh);
        pkDesc->SetRanged(true);
    }
    return AddAttribDesc(pkDesc);
}

bool NSBAttributeTable::AddAttribDesc_Float(const char* pcName, const char*, bool bHidden, float fValue, float fLow,
                                            float fHigh)
{
    NSBAttributeDesc* pkDesc = NewAttribute(pcName, NSBAttributeDesc::ATTRIB_TYPE_FLOAT, bHidden);
    if (!pkDesc)
        return false;
    pkDesc->SetValue_Float(fValue);
    // Same rule as for unsigned integers: limits of -1 and 0 leave the attribute unranged, because
    // only the high one is tested.
    if (fHigh != 0.0f)
    {
        pkDesc->SetRange_Float(fLow, fHigh);
        pkDesc->SetRanged(true);
    }
    return AddAttribDesc(pkDesc);
}

// Common path of the three point adders. A type other than POINT2 or POINT3 is treated as POINT4,
// so callers must pass one of these three types.
bool NSBAttributeTable::AddPoint(const char* pcName, bool bHidden, std::uint32_t uiType, const float* pfValue,
                                 const float* pfLow, const float* pfHigh)
{
    NSBAttributeDesc* pkDesc = NewAttribute(pcName, uiType, bHidden);
    if (!pkDesc)
        return false;
    std::uint32_t uiCount = NSBAttributeDesc::FloatCount(uiType);
    if (uiType == NSBAttributeDesc::ATTRIB_TYPE_POINT2)
        pkDesc->SetValue_Point2(pfValue);
    else if (uiType == NSBAttributeDesc::ATTRIB_TYPE_POINT3)
        pkDesc->SetValue_Point3(pfValue);
    else
        pkDesc->SetValue_Point4(pfValue);
    // One non-zero high component is enough to make the whole attribute ranged: highs of 0, 0, 5
    // count, while 0, 0, 0 or a null pointer do not.
    bool bRanged = false;
    for (std::uint32_t ui = 0; pfHigh && ui < uiCount; ++ui)
        bRanged = bRanged || pfHigh[ui] != 0.0f;
    if (bRanged && pfLow)
    {
        if (uiType == NSBAttributeDesc::ATTRIB_TYPE_POINT2)
            pkDesc->SetRange_Point2(pfLow, pfHigh);
        else if (uiType == NSBAttributeDesc::ATTRIB_TYPE_POINT3)
            pkDesc->SetRange_Point3(pfLow, pfHigh);
        else
            pkDesc->SetRange_Point4(pfLow, pfHigh);
    }
    // A range needs both pointers, so non-zero highs without lows leave the attribute unranged, in
    // step with the skipped SetRange call above.
    pkDesc->SetRanged(bRanged && pfLow);
    return AddAttribDesc(pkDesc);
}

bool NSBAttributeTable::AddAttribDesc_Point2(const char* pcName, const char*, bool bHidden, const float* pfValue,
                                             const float* pfLow, const float* pfHigh)
{
    return AddPoint(pcName, bHidden, NSBAttributeDesc::ATTRIB_TYPE_POINT2, pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_Point3(const char* pcName, const char*, bool bHidden, const float* pfValue,
                                             const float* pfLow, const float* pfHigh)
{
    return AddPoint(pcName, bHidden, NSBAttributeDesc::ATTRIB_TYPE_POINT3, pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_Point4(const char* pcName, const char*, bool bHidden, const float* pfValue,
                                             const float* pfLow, const float* pfHigh)
{
    return AddPoint(pcName, bHidden, NSBAttributeDesc::ATTRIB_TYPE_POINT4, pfValue, pfLow, pfHigh);
}

// Matrices take no limits and keep the unranged state that NewAttribute set.
bool NSBAttributeTable::AddAttribDesc_Matrix3(const char* pcName, const char*, bool bHidden, const float* pfNine)
{
    NSBAttributeDesc* pkDesc = NewAttribute(pcName, NSBAttributeDesc::ATTRIB_TYPE_MATRIX3, bHidden);
    if (!pkDesc)
        return false;
    pkDesc->SetValue_Matrix3(pfNine);
    return AddAttribDesc(pkDesc);
}

bool NSBAttributeTable::AddAttribDesc_Matrix4(const char* pcName, const char*, bool bHidden, const float* pfSixteen)
{
    NSBAttributeDesc* pkDesc = NewAttribute(pcName, NSBAttributeDesc::ATTRIB_TYPE_MATRIX4, bHidden);
    if (!pkDesc)
        return false;
    pkDesc->SetValue_Matrix4(pfSixteen);
    return AddAttribDesc(pkDesc);
}

// pfValue must point to at least three floats, as it is read without a test. Here the presence of
// both limit pointers decides on the range, not their values: highs of 0, 0, 0 make a range, which
// AddPoint would take as none.
bool NSBAttributeTable::AddAttribDesc_Color(const char* pcName, const char*, bool bHidden, const float* pfValue,
                                            const float* pfLow, const float* pfHigh)
{
    NSBAttributeDesc* pkDesc = NewAttribute(pcName, NSBAttributeDesc::ATTRIB_TYPE_COLOR, bHidden);
    if (!pkDesc)
        return false;
    pkDesc->SetValue_Color(pfValue[0], pfValue[1], pfValue[2]);
    if (pfHigh && pfLow)
    {
        pkDesc->SetRange_Color(pfLow, pfHigh, false);
        pkDesc->SetRanged(true);
    }
    return AddAttribDesc(pkDesc);
}

// Stored under the same type as AddAttribDesc_Color, but reads four floats from pfValue and passes
// true as the last argument of SetRange_Color.
bool NSBAttributeTable::AddAttribDesc_ColorA(const char* pcName, const char*, bool bHidden, const float* pfValue,
                                             const float* pfLow, const float* pfHigh)
{
    NSBAttributeDesc* pkDesc = NewAttribute(pcName, NSBAttributeDesc::ATTRIB_TYPE_COLOR, bHidden);
    if (!pkDesc)
        return false;
    pkDesc->SetValue_Color(pfValue[0], pfValue[1], pfValue[2], pfValue[3]);
    if (pfHigh && pfLow)
    {
        pkDesc->SetRange_Color(pfLow, pfHigh, true);
        pkDesc->SetRanged(true);
    }
    return AddAttribDesc(pkDesc);
}

bool NSBAttributeTable::AddAttribDesc_Texture(const char* pcName, const char*, bool bHidden, std::uint32_t uiSlot,
                                              const char* pcDefault)
{
    NSBAttributeDesc* pkDesc = NewAttribute(pcName, NSBAttributeDesc::ATTRIB_TYPE_TEXTURE, bHidden);
    if (!pkDesc)
        return false;
    pkDesc->SetValue_Texture(uiSlot, pcDefault);
    return AddAttribDesc(pkDesc);
}

// Appends to what the table already holds; it does not clear it first.
bool NSBAttributeTable::LoadBinary(NiByteStream& kStream)
{
    std::uint32_t uiCount = 0;
    // An attribute record holds at least its two string counts, flags and type.
    if (!NSBBinaryIO::ReadCount(kStream, uiCount, 16))
        return false;
    std::uint32_t uiRead = 0;
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        NSBAttributeDesc* pkDesc = new NSBAttributeDesc;
        bool bOk = pkDesc->LoadBinary(kStream);
        // Added before the result is tested, so that the table owns the descriptor, and frees it
        // later, even when its record failed.
        AddAttribDesc(pkDesc);
        if (!bOk)
            break; // the stream position is lost with a failed record
        ++uiRead;
    }
    // Falls short only after a failed record. With a count of 3 and a failure in the second,
    // uiRead is 1, the table has grown by 2 and the load fails.
    return uiRead == uiCount;
}

// The count goes out first, as LoadBinary expects. A failed write stops the loop, leaving a count
// in the stream that promises more records than follow.
bool NSBAttributeTable::SaveBinary(NiByteStream& kStream) const
{
    if (!NSBBinaryIO::WriteU32(kStream, GetAttributeCount()))
        return false;
    for (const auto& pkDesc : m_kAttributes)
    {
        if (!pkDesc->SaveBinary(kStream))
            return false;
    }
    return true;
}
