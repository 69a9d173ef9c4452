// NiDX9TextureFactories: the renderer's own texture create functions: source, source cube-map, rendered,
// rendered cube-map and dynamic texture data, the texture binder and its precache.
//
// The library's start-up installs them into the renderer's create functions (NiDX9RendererLibrary::Init); tests
// install them into a set of their own. Main thread, before a renderer is created.
#pragma once

struct NiDX9RendererFactories;
class NiDX9Renderer;

// Fills the texture fields and the binder's field of the set.
void NiDX9InstallTextureFactories(NiDX9RendererFactories& kFactories);
// Creates the renderer's texture binder (which puts the Direct3D 9 persistent-data factory in place while it lives).
void NiDX9CreateTextureBinder(NiDX9Renderer& kRenderer);
