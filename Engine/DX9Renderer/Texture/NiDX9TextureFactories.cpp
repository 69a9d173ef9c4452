/*
 * Connects the renderer's table of create functions to the texture data classes and the binder.
 * Each entry is a lambda without captures that works on the renderer or texture passed to it, so
 * one table holds no state of a particular renderer.
 */
#include "NiDX9TextureFactories.h"

#include "NiDX9DynamicTextureData.h"
#include "NiDX9RenderedCubeMapData.h"
#include "NiDX9RenderedTextureData.h"
#include "NiDX9Renderer.h"
#include "NiDX9SourceCubeMapData.h"
#include "NiDX9SourceTextureData.h"
#include "NiDX9TextureBinder.h"
#include "NiRenderedCubeMap.h"
#include "NiSourceCubeMap.h"

void NiDX9CreateTextureBinder(NiDX9Renderer& kRenderer)
{
    // The device is read from the renderer here, so it must be set before this runs.
    kRenderer.SetTextureBinder(new NiDX9TextureBinder(&kRenderer, kRenderer.GetD3DDevice()));
}

void NiDX9InstallTextureFactories(NiDX9RendererFactories& kFactories)
{
    kFactories.kCreateTextureBinder = &NiDX9CreateTextureBinder;
    // Success is reported as a bool; the pointer can be dropped because the texture owns its data.
    kFactories.kCreateSourceTextureData = [](NiDX9Renderer& kRenderer, NiSourceTexture* pkTexture)
    { return NiDX9SourceTextureData::Create(pkTexture, &kRenderer) != nullptr; };
    kFactories.kCreateSourceCubeMapData = [](NiDX9Renderer& kRenderer, NiSourceCubeMap* pkCubeMap)
    { return NiDX9SourceCubeMapData::Create(pkCubeMap, &kRenderer) != nullptr; };
    kFactories.kCreateRenderedTextureData = [](NiDX9Renderer& kRenderer, NiRenderedTexture* pkTexture)
    { return static_cast<NiDX9TextureDataBase*>(NiDX9RenderedTextureData::Create(pkTexture, &kRenderer)); };
    kFactories.kCreateRenderedCubeMapData = [](NiDX9Renderer& kRenderer, NiRenderedCubeMap* pkCubeMap)
    { return static_cast<NiDX9TextureDataBase*>(NiDX9RenderedCubeMapData::Create(pkCubeMap, &kRenderer)); };
    kFactories.kCreateDynamicTextureData = [](NiDX9Renderer&, NiDynamicTexture* pkTexture)
    { return NiDX9DynamicTextureData::Create(pkTexture); };
    kFactories.kPrecacheTexture = [](NiDX9Renderer& kRenderer, NiTexture* pkTexture)
    {
        // Looked up on each call, so a renderer without a binder answers false.
        NiDX9TextureBinder* pkBinder = kRenderer.GetTextureBinder();
        return pkBinder && pkBinder->PrecacheTexture(pkTexture);
    };
}
