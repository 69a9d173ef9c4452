// NiDX9RendererFactories: the create functions through which the Direct3D 9 renderer makes its managers, and the
// services of those managers it calls while drawing. Managers that this library does not build yet come from the
// libraries that build them (none installed: nothing is created, their users idle). Set before the renderer is
// created; main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include <d3d9types.h>

#include "NiSkinPartition.h"

struct IDirect3DVertexDeclaration9;
class NiDX9DynamicTextureData;
class NiDX9Renderer;
class NiDX9TextureDataBase;
class NiDynamicTexture;
class NiFragmentMaterial;
class NiGeometryData;
class NiGPUProgramCache;
class NiMaterialDescriptor;
class NiRenderedCubeMap;
class NiRenderedTexture;
class NiShader;
class NiShaderDeclaration;
class NiSkinInstance;
class NiSourceCubeMap;
class NiSourceTexture;
class NiSpatialTransform;
class NiTexture;

// The renderer's own mesh-storage managers: the vertex-buffer packer, the index-buffer manager, the geometry-group
// registry with its private and streaming groups, and the packer's frame count.
void NiDX9CreateVertexBufferPacker(NiDX9Renderer& kRenderer);
void NiDX9CreateIndexBufferManager(NiDX9Renderer& kRenderer);
void NiDX9CreateGeometryGroups(NiDX9Renderer& kRenderer);
void NiDX9EndPackerFrame(NiDX9Renderer& kRenderer);
// Packs what PrecacheGeometry queued (the renderer's FlushPrecacheQueue).
void NiDX9FlushPrecacheQueue(NiDX9Renderer& kRenderer);
// Binds the shader core (passes, stages, state sets, programs) to the renderer and resets the device-state cache
// to its defaults; the unbinding lets go of the renderer again when it is the one bound.
void NiDX9BindShaderCore(NiDX9Renderer& kRenderer);
void NiDX9UnbindShaderCore(NiDX9Renderer& kRenderer);

// Create functions of the managers, called by Initialize in this order; each may be empty. The mesh-storage ones
// default to this library's managers; the others are installed by the libraries that build them.
struct NiDX9RendererFactories
{
    std::function<void(NiDX9Renderer&)> kBindShaderCore = &NiDX9BindShaderCore;
    std::function<void(NiDX9Renderer&)> kCreateDefaultShader;
    std::function<void(NiDX9Renderer&)> kCreateDefaultMaterial;
    std::function<void(NiDX9Renderer&)> kCreateVertexBufferPacker = &NiDX9CreateVertexBufferPacker;
    std::function<void(NiDX9Renderer&)> kCreateIndexBufferManager = &NiDX9CreateIndexBufferManager;
    std::function<void(NiDX9Renderer&)> kCreateTextureBinder;
    std::function<void(NiDX9Renderer&)> kCreateGeometryGroups = &NiDX9CreateGeometryGroups;
    std::function<void(NiDX9Renderer&)> kCreateLightManager;
    std::function<void(NiDX9Renderer&)> kCreateGPUProgramCaches;
    std::function<void(NiDX9Renderer&)> kCreateErrorShader;

    // Frame work of those managers: the precache flush, the default shader's frame start and the lights going
    // off at frame begin, the packer's frame end at frame end.
    std::function<void(NiDX9Renderer&)> kFlushPrecacheQueue = &NiDX9FlushPrecacheQueue;
    std::function<void(NiDX9Renderer&)> kBeginDefaultShaderFrame;
    std::function<void(NiDX9Renderer&)> kTurnLightsOff;
    std::function<void(NiDX9Renderer&)> kEndPackerFrame = &NiDX9EndPackerFrame;

    // Texture renderer data. The source forms attach the data to the texture and answer whether they did; the
    // other forms attach it and return it (null on failure). Without a source-data function the data is left to
    // be made when the texture is first drawn; without the others creation fails.
    std::function<bool(NiDX9Renderer&, NiSourceTexture*)> kCreateSourceTextureData;
    std::function<bool(NiDX9Renderer&, NiSourceCubeMap*)> kCreateSourceCubeMapData;
    std::function<NiDX9TextureDataBase*(NiDX9Renderer&, NiRenderedTexture*)> kCreateRenderedTextureData;
    std::function<NiDX9TextureDataBase*(NiDX9Renderer&, NiRenderedCubeMap*)> kCreateRenderedCubeMapData;
    std::function<NiDX9DynamicTextureData*(NiDX9Renderer&, NiDynamicTexture*)> kCreateDynamicTextureData;
    // The texture binder's precache (false without one).
    std::function<bool(NiDX9Renderer&, NiTexture*)> kPrecacheTexture;
    // A fragment shader for a material description (null without one).
    std::function<NiShader*(NiDX9Renderer&, const NiMaterialDescriptor*)> kCreateFragmentShader;
    // A program cache of one program type (0 vertex, 1 pixel) for the profile, material and cache folder; the
    // four flags are the caller's. Null without one.
    std::function<NiGPUProgramCache*(NiDX9Renderer&, std::uint32_t uiProgramType, const char* pcProfile,
                                     NiFragmentMaterial* pkMaterial, const char* pcFolder, bool, bool, bool, bool)>
        kCreateGPUProgramCache;

    // The shader core lets go of the renderer (called first thing by the renderer's destruction).
    std::function<void(NiDX9Renderer&)> kUnbindShaderCore = &NiDX9UnbindShaderCore;
    // Drawing services the shaders use: packing a mesh (or one skin partition) for a declaration (force repacks
    // unchanged data), the bone matrices of a skin for a world transform (their count in the last argument; null
    // without), and the Direct3D declaration of a shader declaration. Without them nothing is packed or bound.
    std::function<bool(NiDX9Renderer&, NiGeometryData*, const NiSkinInstance*, NiShaderDeclaration*, bool)>
        kPackShapeData;
    std::function<bool(NiDX9Renderer&, NiGeometryData*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                       NiShaderDeclaration*, bool)>
        kPackPartitionData;
    std::function<const D3DMATRIX*(NiDX9Renderer&, const NiSkinInstance*, const NiSpatialTransform&, std::uint32_t&)>
        kCalculateBoneMatrices;
    std::function<IDirect3DVertexDeclaration9*(NiDX9Renderer&, NiShaderDeclaration*)> kBuildDeclaration;
    // The stream count of a shader declaration, and packing one of its streams (the parts mask as the packer's
    // flags) into the stream data of the mesh or partition. Without them declarations pack nothing.
    std::function<std::uint32_t(NiShaderDeclaration*)> kGetDeclarationStreamCount;
    std::function<bool(NiDX9Renderer&, NiShaderDeclaration*, NiGeometryData*, const NiSkinInstance*,
                       const NiSkinPartition::Partition*, std::uint32_t uiMask, std::uint32_t uiStream)>
        kPackDeclarationStream;
    // Whether a declaration asks for software vertex processing.
    std::function<bool(NiShaderDeclaration*)> kDeclarationSoftwareVertexProcessing;
};

// The renderer's own draw services (packing, bone matrices, the error shader), installed by the library's start-up.
void NiDX9InstallDrawFactories(NiDX9RendererFactories& kFactories);
