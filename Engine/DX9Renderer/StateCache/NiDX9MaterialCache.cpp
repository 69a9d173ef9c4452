/*
 * Fills one Direct3D material per material property and passes it to the device only after a
 * change. Update creates, refills or switches the block and notes this in m_bChanged; Commit,
 * called afterwards, sends the block and clears the flag. The property holds the block through its
 * renderer data, and m_pkCurrent merely points at it.
 */
#include "NiDX9MaterialCache.h"

#include <new>

#include <d3d9.h>

#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"

namespace
{
D3DCOLORVALUE ToColorValue(const NiColor& kColor, float fAlpha)
{
    return D3DCOLORVALUE{kColor.r, kColor.g, kColor.b, fAlpha};
}
} // namespace

std::uint32_t NiDX9MaterialCache::GetPropertyRevision(const NiMaterialProperty* pkProperty)
{
    return pkProperty->GetRevision() + 1;
}

void NiDX9MaterialCache::Update(NiMaterialProperty* pkProperty)
{
    if (!pkProperty)
        return;
    auto* pkBlock = static_cast<Block*>(pkProperty->GetRendererData());
    if (!pkBlock)
    {
        pkBlock = static_cast<Block*>(NiEngineAlloc(sizeof(Block)));
        // When the allocation fails, the block that was current stays in force.
        if (!pkBlock)
            return;
        new (pkBlock) Block{};
        pkBlock->uiRevision = 0;
        pkProperty->SetRendererData(pkBlock);
        m_bChanged = true;
    }
    std::uint32_t uiRevision = GetPropertyRevision(pkProperty);
    if (pkBlock->uiRevision != uiRevision)
    {
        float fAlpha = pkProperty->GetAlpha();
        pkBlock->kMaterial.Diffuse = ToColorValue(pkProperty->GetDiffuseColor(), fAlpha);
        pkBlock->kMaterial.Ambient = ToColorValue(pkProperty->GetAmbientColor(), fAlpha);
        pkBlock->kMaterial.Specular = ToColorValue(pkProperty->GetSpecularColor(), fAlpha);
        pkBlock->kMaterial.Emissive = ToColorValue(pkProperty->GetEmittance(), fAlpha);
        pkBlock->kMaterial.Power = pkProperty->GetShineness();
        pkBlock->uiRevision = uiRevision;
        m_bChanged = true;
    }
    if (pkBlock != m_pkCurrent)
    {
        m_pkCurrent = pkBlock;
        m_bChanged = true;
    }
}

void NiDX9MaterialCache::Commit(IDirect3DDevice9* pkDevice)
{
    if (!m_bChanged)
        return;
    m_bChanged = false;
    if (pkDevice && m_pkCurrent)
        pkDevice->SetMaterial(&m_pkCurrent->kMaterial);
}

void NiDX9MaterialCache::Reset()
{
    // Cleared first so that Update sees a switch even if the default block was already current,
    // and the next Commit sends it again.
    m_pkCurrent = nullptr;
    Update(NiMaterialProperty::GetDefault());
    m_bChanged = true;
}

void NiDX9MaterialCache::Purge(NiMaterialProperty* pkProperty)
{
    if (!pkProperty || !pkProperty->GetRendererData())
        return;
    auto* pkBlock = static_cast<Block*>(pkProperty->GetRendererData());
    pkProperty->SetRendererData(nullptr);
    // Without this, Commit could read the freed block through m_pkCurrent; with it, nothing is
    // sent until Update sets another block.
    if (pkBlock == m_pkCurrent)
        m_pkCurrent = nullptr;
    NiEngineFree(pkBlock);
}
