// NiDX9Renderer: the mesh-storage managers (vertex-buffer packer, index-buffer manager, geometry groups).
#include "NiDX9Renderer.h"

#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9VertexBufferPacker.h"

// Builds the renderer's vertex packer, index-buffer manager and geometry groups on its Direct3D
// device, and stores each through a setter on the renderer. The packer has to be installed before
// the groups are created, because the group registry reads it from the renderer when it is
// constructed. Once a frame ends, the packer's frame count is advanced if there is a packer.
void NiDX9CreateVertexBufferPacker(NiDX9Renderer& kRenderer)
{
    kRenderer.SetVertexBufferPacker(new NiDX9VertexBufferPacker(kRenderer.GetD3DDevice()));
}

void NiDX9CreateIndexBufferManager(NiDX9Renderer& kRenderer)
{
    kRenderer.SetIndexBufferManager(new NiDX9IndexBufferManager(kRenderer.GetD3DDevice()));
}

void NiDX9CreateGeometryGroups(NiDX9Renderer& kRenderer)
{
    auto* pkRegistry = new NiDX9GeometryGroupRegistry(kRenderer.GetD3DDevice(), kRenderer.GetVertexBufferPacker());
    kRenderer.SetGeometryGroups(pkRegistry, pkRegistry->CreateGroup(NiGeometryGroupPool::GROUP_STATIC),
                                pkRegistry->CreateGroup(NiGeometryGroupPool::GROUP_DYNAMIC));
}

void NiDX9EndPackerFrame(NiDX9Renderer& kRenderer)
{
    if (NiDX9VertexBufferPacker* pkPacker = kRenderer.GetVertexBufferPacker())
        pkPacker->AdvanceFrame();
}

NiDX9VertexBufferPacker* NiDX9Renderer::GetVertexBufferPacker() const
{
    return m_spPacker;
}

void NiDX9Renderer::SetVertexBufferPacker(NiDX9VertexBufferPacker* pkPacker)
{
    m_spPacker = pkPacker;
}

NiDX9IndexBufferManager* NiDX9Renderer::GetIndexBufferManager() const
{
    return m_spIndexManager;
}

void NiDX9Renderer::SetIndexBufferManager(NiDX9IndexBufferManager* pkManager)
{
    m_spIndexManager = pkManager;
}

void NiDX9Renderer::SetGeometryGroups(NiDX9GeometryGroupRegistry* pkRegistry, NiGeometryGroup* pkStatic,
                                      NiGeometryGroup* pkDynamic)
{
    // The renderer deletes the registry it held, so a caller gives up ownership of the one it
    // passes. Setting the current registry again must not delete it, hence the comparison.
    if (pkRegistry != m_pkGroupRegistry)
        delete m_pkGroupRegistry;
    m_pkGroupRegistry = pkRegistry;
    m_pkStaticGroup = pkStatic;
    m_pkDynamicGroup = pkDynamic;
}
