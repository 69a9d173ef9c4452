// Fuzzes the renderer's mesh packing with loaded scene files: every triangle shape, strip set, skin partition and
// screen texture of a file that loads joins a geometry group and is packed in full (flags 255) with its index
// buffer on the recording Direct3D device, then leaves the group again. Each geometry is also packed through a
// shader declaration that reads every fixed attribute and the first additional-data streams, per partition or
// skinned on the CPU. The geometries are then precached through a renderer on the same device, the first one is
// purged while queued, and the queue is flushed. Last, every geometry of the file is drawn in one frame with the
// renderer's default shader (the scene roots updated and their property and effect states built first). Nothing
// may read or write outside an array, whatever counts, maps and weights the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NiColorA.h"
#include "NiD3DPassLimits.h"
#include "NiD3DRenderPass.h"
#include "NiD3DShader.h"
#include "NiD3DShaderDeclaration.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9Renderer.h"
#include "NiDX9ShadingFactories.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiEngineStartup.h"
#include "NiGeometry.h"
#include "NiMainLibrary.h"
#include "NiObjectStream.h"
#include "NiScreenTexture.h"
#include "NiSingleShaderMaterial.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiTriBasedGeom.h"
#include "NiTriShapeData.h"
#include "NiTriStripsData.h"
#include "NiVector2.h"
#include "d3d9.h"

// The recording device's Direct3D object probes through the offscreen GL library, which keeps a few blocks.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer matches this text against the module, function and source names in a leak's
    // stack, so blocks allocated outside that library are still reported.
    return "leak:libOSMesa\n";
}

namespace
{
// The pass is appended in the constructor because Start calls Initialize right after creating the
// shader, and the shader must have its pass by then.
class OnePassShader : public NiD3DShader
{
public:
    OnePassShader() { AppendPass(NiD3DRenderPass::AcquirePass()); }
};

// State shared by all inputs of the process: Start builds it once, the packing functions borrow
// it, and Stop takes it down. The raw pointers have no automatic release, so Stop frees the
// registry, the device and the Direct3D object by hand. The group comes from the registry and is
// not deleted separately.
struct Packing
{
    IDirect3D9* pkD3D = nullptr;
    IDirect3DDevice9* pkDevice = nullptr;
    NiRefPtr<NiDX9VertexBufferPacker> spPacker;
    NiRefPtr<NiDX9IndexBufferManager> spIndices;
    NiDX9GeometryGroupRegistry* pkRegistry = nullptr;
    NiGeometryGroup* pkGroup = nullptr;
    NiRefPtr<NiD3DShaderDeclaration> spDeclaration;
    NiRefPtr<NiDX9Renderer> spRenderer;
    NiRefPtr<OnePassShader> spShader;
};

Packing* g_pkPacking = nullptr;

// Runs at exit, and the order matters: what was built on the device goes before the device, and
// the device goes before the Direct3D object that created it.
void Stop()
{
    if (g_pkPacking)
    {
        g_pkPacking->spShader = nullptr;
        g_pkPacking->spRenderer = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::ReleaseCatalog();
        // The registry was constructed with the device and the packer, so it is deleted while both
        // still exist.
        delete g_pkPacking->pkRegistry;
        g_pkPacking->spDeclaration = nullptr;
        g_pkPacking->spPacker = nullptr;
        g_pkPacking->spIndices = nullptr;
        if (g_pkPacking->pkDevice)
            g_pkPacking->pkDevice->Release();
        if (g_pkPacking->pkD3D)
            g_pkPacking->pkD3D->Release();
        delete g_pkPacking;
        g_pkPacking = nullptr;
    }
    // Comes last, so that the engine is still running while the smart pointers above let go of
    // their objects.
    NiEngineShutdown();
}

// The first call builds everything and later calls return the same object. A failed step aborts
// the process, and abort does not run exit handlers, so Stop never sees a half-built state.
Packing& Start()
{
    if (g_pkPacking)
        return *g_pkPacking;
    NiMainLibrary::Register();
    NiEngineStartup();
    // The recording has to be in place before Direct3DCreate9, so that the device created below is
    // the recording one.
    detail::SetD3D9Recording(std::make_shared<detail::D3D9Recording>());
    // One device serves every input, so a record of its calls would keep growing from run to run.
    detail::GetD3D9Recording()->SetRecordCalls(false);
    g_pkPacking = new Packing;
    Packing& kP = *g_pkPacking;
    kP.pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS kPresent{};
    kPresent.BackBufferWidth = kPresent.BackBufferHeight = 64;
    kPresent.BackBufferFormat = D3DFMT_X8R8G8B8;
    kPresent.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kPresent.Windowed = TRUE;
    if (!kP.pkD3D || FAILED(kP.pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                   &kPresent, &kP.pkDevice)))
        std::abort();
    // The pass limits are taken from this device before the shader and its pass are made further
    // down.
    D3DCAPS9 kCaps{};
    kP.pkDevice->GetDeviceCaps(&kCaps);
    NiD3DPassLimits::SetFromCaps(kCaps);
    kP.spPacker = new NiDX9VertexBufferPacker(kP.pkDevice);
    kP.spIndices = new NiDX9IndexBufferManager(kP.pkDevice);
    kP.pkRegistry = new NiDX9GeometryGroupRegistry(kP.pkDevice, kP.spPacker);
    kP.pkGroup = kP.pkRegistry->CreateGroup(NiGeometryGroupPool::GROUP_UNSHARED);

    // Two streams: the fixed attributes in several output types, then four additional-data streams.
    using Decl = NiD3DShaderDeclaration;
    kP.spDeclaration = Decl::CreateDeclaration(kP.pkDevice, kP.spPacker, 2, 9, 2);
    Decl* pkDecl = kP.spDeclaration;
    pkDecl->SetEntryForInput(0, 0, Decl::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0);
    pkDecl->SetEntryForInput(1, 1, Decl::INPUT_BLENDWEIGHT, D3DDECLTYPE_FLOAT3, 0);
    pkDecl->SetEntryForInput(2, 2, Decl::INPUT_BLENDINDICES, D3DDECLTYPE_D3DCOLOR, 0);
    pkDecl->SetEntryForInput(3, 3, Decl::INPUT_NORMAL, D3DDECLTYPE_SHORT4, 0);
    pkDecl->SetEntryForInput(4, 4, Decl::INPUT_COLOR, D3DDECLTYPE_D3DCOLOR, 0);
    pkDecl->SetEntryForInput(5, 5, Decl::INPUT_TEXCOORD0, D3DDECLTYPE_FLOAT2, 0);
    pkDecl->SetEntryForInput(6, 6, Decl::INPUT_TEXCOORD7, D3DDECLTYPE_FLOAT4, 0);
    pkDecl->SetEntryForInput(7, 7, Decl::INPUT_TANGENT, D3DDECLTYPE_FLOAT3, 0);
    pkDecl->SetEntryForInput(8, 8, Decl::INPUT_BINORMAL, D3DDECLTYPE_FLOAT4, 0);
    const std::uint32_t auiExtraTypes[4] = {D3DDECLTYPE_FLOAT4, D3DDECLTYPE_D3DCOLOR, D3DDECLTYPE_UBYTE4,
                                            D3DDECLTYPE_SHORT2};
    // The third argument continues the numbering of the first stream, whose entries end at 8: ui =
    // 0 gives 9 and ui = 3 gives 12, so the two streams never share a number. The second stream's
    // four types take 16, 4, 4 and 4 bytes.
    for (std::uint32_t ui = 0; ui < 4; ++ui)
        pkDecl->SetEntry(1, ui, 9 + ui, Decl::INPUT_EXTRA_DATA | ui, auiExtraTypes[ui], D3DDECLUSAGE_TEXCOORD, ui, 0);
    // The renderer for the precache, with its own groups, after the packing set-up above.
    NiDX9RendererFactories kFactories;
    // The factories and the display formats are set before NiDX9Renderer::Create, which is the
    // first call here that builds a renderer from them.
    NiDX9InstallDrawFactories(kFactories);
    NiDX9InstallShadingFactories(kFactories);
    NiDX9Renderer::SetFactories(kFactories);
    NiDX9AdapterCatalog::RemoveAllDisplayFormats();
    for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        NiDX9AdapterCatalog::AddDisplayFormat(e);
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = kParams.uiHeight = 64;
    kP.spRenderer = NiDX9Renderer::Create(kParams);
    if (!kP.spRenderer)
        std::abort();
    kP.spShader = new OnePassShader;
    if (!kP.spShader->Initialize())
        std::abort();
    // Registered only once the set-up is complete. Exit handlers run in reverse order, so static
    // objects constructed before this point are still alive when Stop runs.
    std::atexit(&Stop);
    return kP;
}

// Does nothing without a stream, an index list or a count, so callers can pass a null list with a
// count of 0. The stream's present buffer and size go to the manager along with the new indices.
void PackIndices(Packing& kP, NiDX9MeshStreamData* pkStream, const std::uint16_t* pusIndices, std::uint32_t uiCount)
{
    if (!pkStream || !pusIndices || uiCount == 0)
        return;
    std::uint32_t uiSize = pkStream->GetIndexBufferSize();
    IDirect3DIndexBuffer9* pkOld = pkStream->GetIndexBuffer();
    IDirect3DIndexBuffer9* pkBuffer =
        kP.spIndices->PackBuffer(pusIndices, uiCount, uiCount, pkOld, uiSize, D3DPOOL_MANAGED, 0);
    // The stream is updated only when a different buffer comes back. If the old one is returned it
    // is already set, and a null result leaves the stream as it was.
    if (pkBuffer && pkBuffer != pkOld)
        pkStream->SetIndexBuffer(pkBuffer, uiSize);
}

// Packs both declaration streams of the data (or one partition of it) into memory of exactly their size.
void PackDeclared(Packing& kP, NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                  NiSkinPartition::Partition* pkPartition)
{
    // A partition has its own vertex count, which can differ from that of the whole shape, so the
    // output must be sized by whichever of the two is packed.
    const std::uint32_t uiVertices = pkPartition ? pkPartition->m_usVertices : pkData->GetVertexCount();
    for (std::uint32_t uiStream = 0; uiStream < 2 && uiVertices; ++uiStream)
    {
        // With a stride of 28 and 10 vertices this is 280 bytes, so a write at byte 280 is already
        // outside the allocation, where a memory checker can see it. Widening to size_t first
        // keeps the product from wrapping at 32 bits.
        std::vector<std::uint8_t> kOut(std::size_t(kP.spDeclaration->GetStreamStride(uiStream)) * uiVertices);
        kP.spDeclaration->PackStream(pkData, pkSkin, pkPartition, 255, nullptr, uiStream, kOut.data());
    }
}

void PackGeometry(Packing& kP, NiGeometry* pkGeometry)
{
    auto* pkData = NiCastTo<NiTriBasedGeomData>(pkGeometry->GetModelData());
    if (!pkData)
        return;
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    NiSkinPartition* pkSkinPartition = pkSkin ? pkSkin->GetSkinPartition() : nullptr;
    // This one value decides how the geometry is added, packed and removed, so all three must use
    // it. A skin partition object with no partitions counts as unpartitioned.
    const bool bPartitions = pkSkinPartition && pkSkinPartition->GetPartitionCount() > 0;
    if (!kP.pkRegistry->AddGeometry(kP.pkGroup, pkData, pkSkin, bPartitions))
        return;
    if (bPartitions)
    {
        for (std::uint32_t ui = 0; ui < pkSkinPartition->GetPartitionCount(); ++ui)
        {
            NiSkinPartition::Partition& kPartition = pkSkinPartition->GetPartitions()[ui];
            // Needs no mesh stream, so it runs before the null check below and covers partitions
            // without buffer data too.
            PackDeclared(kP, pkData, pkSkin, &kPartition);
            auto* pkStream = static_cast<NiDX9MeshStreamData*>(kPartition.m_pkBuffData);
            if (!pkStream)
                continue;
            kP.spPacker->PackSkinPartition(pkData, pkSkin, &kPartition, 255, pkStream->GetRange(0));
            PackIndices(kP, pkStream, kPartition.m_pusTriList,
                        kPartition.m_pusTriList ? kPartition.GetIndexCount() : 0);
        }
    }
    else
    {
        // The skin is passed without a partition here, which is the case skinned on the CPU. The
        // fixed packing two lines down gets no skin at all.
        PackDeclared(kP, pkData, pkSkin, nullptr);
        auto* pkStream = static_cast<NiDX9MeshStreamData*>(pkData->GetRendererData());
        kP.spPacker->PackGeometry(pkData, nullptr, 255, pkStream ? pkStream->GetRange(0) : nullptr);
        // A shape gives its triangle list, and a strip set gives its strips' indices with the
        // summed strip lengths as the count: strips of 5 and 7 give 12. Other triangle data gets
        // no index buffer.
        if (auto* pkShape = NiCastTo<NiTriShapeData>(static_cast<NiGeometryData*>(pkData)))
            PackIndices(kP, pkStream, pkShape->GetTriList(), pkShape->GetTriList() ? pkShape->GetTriListLength() : 0);
        else if (auto* pkStrips = NiCastTo<NiTriStripsData>(static_cast<NiGeometryData*>(pkData)))
            PackIndices(kP, pkStream, pkStrips->GetStripLists(),
                        pkStrips->GetStripLists() ? pkStrips->GetStripLengthSum() : 0);
    }
    // Mirrors AddGeometry, with the skin passed only if its partitions were added. The registry
    // outlives the input's objects, so the data must leave the group before the stream that loaded
    // it is destroyed.
    kP.pkRegistry->RemoveGeometry(pkData, bPartitions ? pkSkin : nullptr);
}

void PackScreenTexture(Packing& kP, NiScreenTexture* pkScreen)
{
    if (!kP.pkRegistry->AddScreenTexture(kP.pkGroup, pkScreen))
        return;
    auto* pkStream = static_cast<NiDX9MeshStreamData*>(pkScreen->GetRendererData());
    std::vector<NiVector2> kPoints, kUV;
    std::vector<NiColorA> kColors;
    // The cap bounds the work for one input to 4096 rectangles, or 16384 corners.
    for (std::uint32_t ui = 0; ui < pkScreen->GetRectCount() && ui < 4096; ++ui)
    {
        const NiScreenTexture::ScreenRect& kRect = pkScreen->GetScreenRect(ui);
        // Pixel edges are added as floats. Left 10, top 20, width 30 and height 40 give the
        // corners (10,20), (40,20), (40,60) and (10,60).
        const float fL = kRect.m_sPixLeft, fT = kRect.m_sPixTop;
        const float fR = fL + kRect.m_sPixWidth, fB = fT + kRect.m_sPixHeight;
        for (const NiVector2& kCorner : {NiVector2(fL, fT), NiVector2(fR, fT), NiVector2(fR, fB), NiVector2(fL, fB)})
        {
            // The three arrays grow together, because PackScreenSpace receives a single count for
            // all of them. The pixel position also serves as the texture coordinate.
            kPoints.push_back(kCorner);
            kUV.push_back(kCorner);
            kColors.push_back(kRect.m_kColor);
        }
    }
    if (!kPoints.empty())
        kP.spPacker->PackScreenSpace(pkStream, std::uint32_t(kPoints.size()), kPoints.data(), kColors.data(),
                                     kUV.data(), 255, pkStream->GetRange(0));
    kP.pkRegistry->RemoveScreenTexture(pkScreen);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    Packing& kP = Start();
    // The loader takes a 32-bit size, and the cast below would turn 0x100000001 into 1.
    if (uiSize > 0xFFFFFFFFu)
        return 0;
    NiObjectStream kStream;
    // Set before Load, since the loops below reach the loaded objects through the inspection
    // count.
    kStream.SetInspection(true);
    if (!kStream.Load(pucData, static_cast<std::uint32_t>(uiSize)))
        return 0;
    for (std::uint32_t i = 0; i < kStream.GetInspectedObjectCount(); i++)
    {
        NiObject* pkObject = kStream.GetLoadedObjectAt(i);
        if (auto* pkGeometry = NiCastTo<NiGeometry>(pkObject))
            PackGeometry(kP, pkGeometry);
        else if (auto* pkScreen = NiCastTo<NiScreenTexture>(pkObject))
            PackScreenTexture(kP, pkScreen);
    }
    // Precache every triangle geometry, purge the first one's data while it is queued, then flush.
    NiGeometryData* pkPurged = nullptr;
    for (std::uint32_t i = 0; i < kStream.GetInspectedObjectCount(); i++)
    {
        auto* pkGeometry = NiCastTo<NiTriBasedGeom>(kStream.GetLoadedObjectAt(i));
        if (!pkGeometry || !pkGeometry->GetModelData())
            continue;
        pkGeometry->SetActiveMaterial(NiSingleShaderMaterial::Create(kP.spShader, true), 0);
        kP.spRenderer->PrecacheGeometry(pkGeometry, 0, 0);
        if (!pkPurged)
            pkPurged = pkGeometry->GetModelData();
    }
    // The purge waits until the loop has queued every geometry, and comes before the flush, so the
    // queue is processed with one entry's data already purged. Without triangle geometry there is
    // nothing to purge, but the flush still runs.
    if (pkPurged)
        kP.spRenderer->PurgeGeometryData(pkPurged);
    kP.spRenderer->FlushPrecacheQueue();

    // Draw what was loaded through the default shader.
    NiShader* pkDefault = kP.spRenderer->GetDefaultShader();
    for (std::uint32_t i = 0; i < kStream.GetInspectedObjectCount(); i++)
    {
        auto* pkObject = NiCastTo<NiAVObject>(kStream.GetLoadedObjectAt(i));
        // Only objects without a parent are updated; the calls on a root are what prepare the
        // objects below it.
        if (!pkObject || pkObject->GetParent())
            continue;
        pkObject->Update(0.0f);
        pkObject->RebuildPropertyState();
        pkObject->RebuildEffectState();
    }
    // The conditions are tested in order, so the target group is begun only inside a frame that
    // has started, and nothing is drawn unless both calls succeed.
    if (pkDefault && kP.spRenderer->BeginFrame() &&
        kP.spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL))
    {
        for (std::uint32_t i = 0; i < kStream.GetInspectedObjectCount(); i++)
        {
            auto* pkGeometry = NiCastTo<NiGeometry>(kStream.GetLoadedObjectAt(i));
            if (!pkGeometry || !pkGeometry->GetModelData())
                continue;
            // Replaces the one-pass material from the precache loop, so the draw goes through the
            // default shader.
            pkGeometry->SetActiveMaterial(NiSingleShaderMaterial::Create(pkDefault, true), 0);
            pkGeometry->DrawNow(kP.spRenderer);
        }
        // Closes in reverse order of opening: the target group first, then the frame, which is
        // displayed only after it has ended.
        kP.spRenderer->EndUsingRenderTargetGroup();
        kP.spRenderer->EndFrame();
        kP.spRenderer->DisplayFrame();
    }
    return 0;
}
