/*
 * Links every live texture into one intrusive list and manages the renderer object each one owns.
 * AddToList and RemoveFromList take the list lock themselves, but the head and tail getters do
 * not, so a walker brackets its whole walk with LockList and UnlockList.
 */
#include "NiTexture.h"

#include "NiDebugLines.h"
#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"
#include "NiTArray.h"

namespace
{
NiTexture* g_pkTextureListHead = nullptr;
NiTexture* g_pkTextureListTail = nullptr;

// Built on first use, so a texture constructed during static initialisation still finds a working
// lock.
NiEngineLock& TextureListLock()
{
    static NiEngineLock s_kLock;
    return s_kLock;
}
} // namespace

NiTexture::RendererData::~RendererData() = default;

NiTexture::NiTexture() : m_pkRendererData(nullptr), m_pkPrev(nullptr), m_pkNext(nullptr)
{
    AddToList();
}

NiTexture::~NiTexture()
{
    // The pointer is already null when the delete runs, so a renderer object that looks back at
    // its texture while being destroyed finds nothing.
    delete m_pkRendererData.exchange(nullptr, std::memory_order_acq_rel);
    RemoveFromList();
}

void NiTexture::SetRendererData(RendererData* pkData)
{
    RendererData* pkOld = m_pkRendererData.load(std::memory_order_relaxed);
    // Without this return, setting the current pointer again would delete it and then store it.
    if (pkData == pkOld)
        return;
    delete pkOld;
    m_pkRendererData.store(pkData, std::memory_order_release);
}

void NiTexture::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObjectNET::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTexture"));
}

void NiTexture::AddToList()
{
    NiEngineLockGuard kGuard(TextureListLock());
    m_pkPrev = g_pkTextureListTail;
    m_pkNext = nullptr;
    if (g_pkTextureListTail)
        g_pkTextureListTail->m_pkNext = this;
    else
        g_pkTextureListHead = this;
    g_pkTextureListTail = this;
}

void NiTexture::RemoveFromList()
{
    NiEngineLockGuard kGuard(TextureListLock());
    // Removing B from A, B, C joins A to C; a missing neighbour means that end of the list moves
    // instead.
    if (m_pkPrev)
        m_pkPrev->m_pkNext = m_pkNext;
    else if (g_pkTextureListHead == this)
        g_pkTextureListHead = m_pkNext;
    if (m_pkNext)
        m_pkNext->m_pkPrev = m_pkPrev;
    else if (g_pkTextureListTail == this)
        g_pkTextureListTail = m_pkPrev;
    m_pkPrev = nullptr;
    m_pkNext = nullptr;
}

NiTexture* NiTexture::GetListHead()
{
    return g_pkTextureListHead;
}

NiTexture* NiTexture::GetListTail()
{
    return g_pkTextureListTail;
}

void NiTexture::LockList()
{
    TextureListLock().Lock();
}

void NiTexture::UnlockList()
{
    TextureListLock().Unlock();
}
