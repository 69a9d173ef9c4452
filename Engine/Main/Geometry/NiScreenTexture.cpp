/*
 * Keeps a growable array of screen rectangles plus one texturing property, and carries both
 * through cloning, streaming and comparison. The array is raw memory in which only the slots below
 * m_uiRectCount hold values, and that count stays at or below m_uiRectCapacity. AddScreenRect
 * grows the array through SetRectCapacity, and loading appends through AddScreenRect as well.
 * Adding or resizing does not touch the change flags or the revision, so that remains the caller's
 * step.
 */
#include "NiScreenTexture.h"

#include "NiCloningProcess.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiTexture.h"
#include "NiTexturingProperty.h"

#include <cstring>

NiScreenTexture::NiScreenTexture() = default;

NiScreenTexture::NiScreenTexture(NiTexture* pkTexture)
{
    m_spTexturing = new NiTexturingProperty;
    m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    m_spTexturing->SetBaseMap(new NiTexturingProperty::Map(pkTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T));
}

NiScreenTexture::~NiScreenTexture()
{
    // Runs before the property and the rectangles are released, so the hook still gets a complete
    // object.
    NiRenderer::PurgeScreenTextureHook(this);
    m_spTexturing = nullptr;
    NiEngineFree(m_pkRects);
}

std::uint32_t NiScreenTexture::AddScreenRect(std::int16_t sPixTop, std::int16_t sPixLeft, std::int16_t sPixWidth,
                                             std::int16_t sPixHeight, std::int16_t sTexTop, std::int16_t sTexLeft,
                                             const NiColorA& kColor)
{
    // Doubling keeps reallocations rare: five appends to an empty list take the capacity through
    // 1, 2, 4 and 8. Growth moves the rectangles, so a reference from GetScreenRect does not
    // outlive it.
    if (m_uiRectCount >= m_uiRectCapacity)
        SetRectCapacity(m_uiRectCapacity ? m_uiRectCapacity * 2 : 1);

    // No constructor has run on this slot, so each field has to be assigned here.
    ScreenRect& kRect = m_pkRects[m_uiRectCount];
    kRect.m_sPixTop = sPixTop;
    kRect.m_sPixLeft = sPixLeft;
    kRect.m_sPixWidth = sPixWidth;
    kRect.m_sPixHeight = sPixHeight;
    kRect.m_sTexTop = sTexTop;
    kRect.m_sTexLeft = sTexLeft;
    kRect.m_kColor = kColor;
    return m_uiRectCount++;
}

void NiScreenTexture::SetRectCapacity(std::uint32_t uiCapacity)
{
    if (uiCapacity == m_uiRectCapacity)
        return;
    ScreenRect* pkRects = nullptr;
    if (uiCapacity)
        pkRects = static_cast<ScreenRect*>(NiEngineAlloc(std::size_t(uiCapacity) * sizeof(ScreenRect)));
    // The count is cut before the copy so that the copy fits the new block: 5 rectangles with a
    // capacity of 3 leave the first 3. A capacity of 0 makes the count 0, which also skips the
    // copy into a null block.
    if (m_uiRectCount > uiCapacity)
        m_uiRectCount = uiCapacity;
    if (m_uiRectCount)
        std::memcpy(static_cast<void*>(pkRects), m_pkRects, std::size_t(m_uiRectCount) * sizeof(ScreenRect));
    NiEngineFree(m_pkRects);
    m_pkRects = pkRects;
    m_uiRectCapacity = uiCapacity;
}

NiTexturingProperty* NiScreenTexture::GetTexturingProperty() const
{
    return m_spTexturing;
}

NiObject* NiScreenTexture::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiScreenTexture;
    CopyMembers(pkClone, kCloning);
    // The clone gets no spare slots: 3 rectangles in 8 slots become 3 in 3, and the next append
    // doubles that to 6.
    pkClone->SetRectCapacity(m_uiRectCount);
    if (m_uiRectCount)
        std::memcpy(static_cast<void*>(pkClone->m_pkRects), m_pkRects, std::size_t(m_uiRectCount) * sizeof(ScreenRect));
    pkClone->m_uiRectCount = m_uiRectCount;
    // The property is shared, so a change to its base map shows in both objects. Renderer data and
    // revision are not copied; the clone keeps null and 0, as the data belongs to one object.
    pkClone->m_spTexturing = m_spTexturing;
    pkClone->m_usChangeFlags = m_usChangeFlags;
    return pkClone;
}

void NiScreenTexture::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // Each rectangle takes 6 x 2 + 4 x 4 bytes; the count must be backed by the file before anything grows.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 28u))
        uiCount = 0;
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // The order is top, left, width, height, texture top, texture left, the same as in
        // WriteToStream and in the parameters of AddScreenRect.
        std::int16_t asValues[6] = {};
        NiColorA kColor;
        kStream.ReadArray(asValues, 6);
        kStream.ReadValue(kColor.r);
        kStream.ReadValue(kColor.g);
        kStream.ReadValue(kColor.b);
        kStream.ReadValue(kColor.a);
        AddScreenRect(asValues[0], asValues[1], asValues[2], asValues[3], asValues[4], asValues[5], kColor);
    }
    // Read even if the count was rejected, since ResolveLinks fetches one link in either case.
    kStream.ReadLinkId();
}

void NiScreenTexture::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    m_spTexturing = kStream.GetNextLinkedObjectAs<NiTexturingProperty>();
}

bool NiScreenTexture::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    if (m_spTexturing)
        m_spTexturing->RegisterWithStream(kStream);
    return true;
}

void NiScreenTexture::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    // Capacity, change flags and revision are not stored; a loaded object builds its capacity up
    // by appending.
    kStream.WriteValue(m_uiRectCount);
    for (std::uint32_t i = 0; i < m_uiRectCount; i++)
    {
        const ScreenRect& kRect = m_pkRects[i];
        const std::int16_t asValues[6] = {kRect.m_sPixTop,    kRect.m_sPixLeft, kRect.m_sPixWidth,
                                          kRect.m_sPixHeight, kRect.m_sTexTop,  kRect.m_sTexLeft};
        kStream.WriteArray(asValues, 6);
        kStream.WriteValue(kRect.m_kColor.r);
        kStream.WriteValue(kRect.m_kColor.g);
        kStream.WriteValue(kRect.m_kColor.b);
        kStream.WriteValue(kRect.m_kColor.a);
    }
    kStream.WriteLinkId(m_spTexturing);
}

bool NiScreenTexture::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    // The unchecked cast relies on the base comparison having turned away objects of another type.
    const auto* pkOther = static_cast<const NiScreenTexture*>(pkObject);
    if (m_uiRectCount != pkOther->m_uiRectCount)
        return false;
    for (std::uint32_t i = 0; i < m_uiRectCount; i++)
    {
        const ScreenRect& kA = m_pkRects[i];
        const ScreenRect& kB = pkOther->m_pkRects[i];
        if (kA.m_sPixTop != kB.m_sPixTop || kA.m_sPixLeft != kB.m_sPixLeft || kA.m_sPixWidth != kB.m_sPixWidth ||
            kA.m_sPixHeight != kB.m_sPixHeight || kA.m_sTexTop != kB.m_sTexTop || kA.m_sTexLeft != kB.m_sTexLeft ||
            kA.m_kColor != kB.m_kColor)
            return false;
    }
    // Past this test both properties exist and are compared by content. Capacity, change flags and
    // renderer data play no part in equality.
    if (!m_spTexturing || !pkOther->m_spTexturing)
        return !m_spTexturing && !pkOther->m_spTexturing;
    return m_spTexturing->EqualsObject(pkOther->m_spTexturing);
}

void NiScreenTexture::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
}
