// NiDX9MaterialCache: the device-state cache's view of the fixed-function material.
//
// Each material property carries one renderer-side block (its renderer data): the Direct3D material filled from
// the property and the property revision it was filled at. The cache keeps the block in force on the device and
// sends SetMaterial only when another block or a new revision of the same one comes in. Blocks come from the
// engine allocator; PurgeMaterial frees one. Main thread only.
#pragma once

#include <cstdint>

#include <d3d9types.h>

struct IDirect3DDevice9;
class NiMaterialProperty;

class NiDX9MaterialCache
{
public:
    struct Block
    {
        D3DMATERIAL9 kMaterial;
        std::uint32_t uiRevision;
    };

    // Makes the property's block current, creating it on first use and refilling it when the property changed.
    void Update(NiMaterialProperty* pkProperty);
    // Sends the current block to the device when it changed since the last commit.
    void Commit(IDirect3DDevice9* pkDevice);
    // Forgets the current block and makes the default material property's block current.
    void Reset();
    // Detaches and frees the property's block; a null property or one without a block is ignored.
    void Purge(NiMaterialProperty* pkProperty);

    const Block* GetCurrent() const { return m_pkCurrent; }
    bool GetChanged() const { return m_bChanged; }

    // The revision a block is filled at: the property's own revision plus 1, so that a new block (revision 0)
    // is always filled.
    static std::uint32_t GetPropertyRevision(const NiMaterialProperty* pkProperty);

private:
    Block* m_pkCurrent = nullptr;
    bool m_bChanged = false;
};
