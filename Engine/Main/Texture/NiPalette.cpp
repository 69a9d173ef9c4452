/*
 * Owns a colour table and its renderer data, and links each palette into a process-wide doubly
 * linked list from construction to destruction. Constructors, assignment and loading all set the
 * entries through ReplaceEntries, which keeps the count and the array in step even when allocation
 * fails. The constructors that take entries, and a successful load, then call the installed
 * renderer creator, so it sees finished entries. The list lock is held only while links or the
 * head are accessed, not during that callback.
 */
#include "NiPalette.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
// A function-local static is built on first use, so the lock exists even for a palette constructed
// during static initialisation.
NiEngineLock& PaletteListLock()
{
    static NiEngineLock s_kLock;
    return s_kLock;
}
NiPalette* g_pkPaletteListHead = nullptr;
NiPalette* g_pkPaletteListTail = nullptr;
NiPalette::RendererDataCreator g_pfnPaletteRendererDataCreator = nullptr;
} // namespace

NiPalette::RendererData::~RendererData() = default;

NiPalette::NiPalette()
{
    AddToList();
}

// Joins the list last, so the renderer creator runs while the palette is not yet on it.
NiPalette::NiPalette(bool bHasAlpha, std::uint32_t uiCount, const Entry* pkEntries) : m_bHasAlpha(bHasAlpha)
{
    ReplaceEntries(uiCount, pkEntries);
    m_uiRevision = 1;
    CreateRendererData();
    AddToList();
}

NiPalette::NiPalette(const NiPalette& kOther) : NiObject(kOther), m_bHasAlpha(kOther.m_bHasAlpha)
{
    ReplaceEntries(kOther.m_uiEntryCount, kOther.m_pkEntries);
    m_uiRevision = 1;
    CreateRendererData();
    AddToList();
}

NiPalette& NiPalette::operator=(const NiPalette& kOther)
{
    // Without this test ReplaceEntries would be given its own array as the source.
    if (this == &kOther)
        return *this;
    m_bHasAlpha = kOther.m_bHasAlpha;
    m_uiRevision = 1;
    SetRendererData(nullptr);
    ReplaceEntries(kOther.m_uiEntryCount, kOther.m_pkEntries);
    return *this;
}

NiPalette::~NiPalette()
{
    // Unlinking comes first, so the list no longer leads to this palette while its storage goes.
    // The renderer data is deleted after the entries are freed, so its destructor must not read
    // them.
    RemoveFromList();
    NiEngineFree(m_pkEntries);
    delete m_pkRendererData;
}

// Keeps the array when the count is unchanged, so pointers from GetEntries stay valid; another
// count frees it. pkEntries must not point into this palette's own array, which may be freed
// before the copy.
bool NiPalette::ReplaceEntries(std::uint32_t uiCount, const Entry* pkEntries)
{
    if (uiCount != m_uiEntryCount || !m_pkEntries)
    {
        NiEngineFree(m_pkEntries);
        m_pkEntries = nullptr;
        // Zeroed before the allocation, so a failure leaves an empty palette rather than a count
        // without an array.
        m_uiEntryCount = 0;
        if (uiCount)
        {
            m_pkEntries = static_cast<Entry*>(NiEngineAlloc(std::size_t(uiCount) * sizeof(Entry)));
            if (!m_pkEntries)
                return false;
        }
        m_uiEntryCount = uiCount;
    }
    if (uiCount)
    {
        if (pkEntries)
            std::memcpy(m_pkEntries, pkEntries, std::size_t(uiCount) * sizeof(Entry));
        else
            std::memset(m_pkEntries, 0, std::size_t(uiCount) * sizeof(Entry));
    }
    return true;
}

void NiPalette::SetRendererData(RendererData* pkData)
{
    // Setting the same pointer again must do nothing, or the data would be deleted and then kept.
    if (pkData == m_pkRendererData)
        return;
    delete m_pkRendererData;
    m_pkRendererData = pkData;
}

void NiPalette::SetRendererDataCreator(RendererDataCreator pfnCreator)
{
    g_pfnPaletteRendererDataCreator = pfnCreator;
}

void NiPalette::CreateRendererData()
{
    if (g_pfnPaletteRendererDataCreator)
        g_pfnPaletteRendererDataCreator(this);
}

NiPalette* NiPalette::GetListHead()
{
    NiEngineLockGuard kGuard(PaletteListLock());
    return g_pkPaletteListHead;
}

void NiPalette::AddToList()
{
    NiEngineLockGuard kGuard(PaletteListLock());
    m_pkPrevPalette = g_pkPaletteListTail;
    m_pkNextPalette = nullptr;
    if (g_pkPaletteListTail)
        g_pkPaletteListTail->m_pkNextPalette = this;
    else
        g_pkPaletteListHead = this;
    g_pkPaletteListTail = this;
}

void NiPalette::RemoveFromList()
{
    NiEngineLockGuard kGuard(PaletteListLock());
    // The head and tail are changed only if they point at this palette, so a second call after
    // unlinking has no effect.
    if (m_pkPrevPalette)
        m_pkPrevPalette->m_pkNextPalette = m_pkNextPalette;
    else if (g_pkPaletteListHead == this)
        g_pkPaletteListHead = m_pkNextPalette;
    if (m_pkNextPalette)
        m_pkNextPalette->m_pkPrevPalette = m_pkPrevPalette;
    else if (g_pkPaletteListTail == this)
        g_pkPaletteListTail = m_pkPrevPalette;
    m_pkPrevPalette = m_pkNextPalette = nullptr;
}

void NiPalette::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    kStream.ReadBool(m_bHasAlpha);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // The count decides an allocation: it must be plausible and backed by the bytes the file still holds.
    if (uiCount > MAX_ENTRY_COUNT || !kStream.CheckInputHolds(std::uint64_t(uiCount) * sizeof(Entry)))
    {
        kStream.SetMalformed();
        // Drops earlier entries too, so a refused count leaves an empty palette, and the renderer
        // creator is not called.
        ReplaceEntries(0, nullptr);
        return;
    }
    // The entries start as zeros and are then overwritten from the stream.
    if (!ReplaceEntries(uiCount, nullptr))
    {
        kStream.SetMalformed();
        return;
    }
    // The limit checked above keeps this product small: 65536 entries make 262144 bytes.
    if (uiCount)
        kStream.ReadArray(reinterpret_cast<std::uint8_t*>(m_pkEntries), uiCount * 4);
    m_uiRevision = 1;
    CreateRendererData();
}

void NiPalette::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteBool(m_bHasAlpha);
    kStream.WriteValue(m_uiEntryCount);
    if (m_uiEntryCount)
        kStream.WriteArray(reinterpret_cast<const std::uint8_t*>(m_pkEntries), m_uiEntryCount * 4);
}

bool NiPalette::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const NiPalette* pkOther = static_cast<const NiPalette*>(pkObject);
    if (m_bHasAlpha != pkOther->m_bHasAlpha || m_uiEntryCount != pkOther->m_uiEntryCount)
        return false;
    // An empty palette has no array, so the count is tested before memcmp. The revision and
    // renderer data play no part in equality.
    return m_uiEntryCount == 0 ||
           std::memcmp(m_pkEntries, pkOther->m_pkEntries, std::size_t(m_uiEntryCount) * sizeof(Entry)) == 0;
}

void NiPalette::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPalette"));
}
