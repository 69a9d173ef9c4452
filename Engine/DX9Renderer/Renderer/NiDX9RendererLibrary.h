// NiDX9RendererLibrary: start-up and shut-down of the Direct3D 9 renderer library.
//
// Register hands Init and Shutdown to the engine's library registry once (later calls do nothing); registered
// while the engine runs, the library starts at once. Init lists the display formats the adapter catalog probes
// (A8R8G8B8, X8R8G8B8, A1R5G5B5, X1R5G5B5, R5G6B5, each once), creates the pools of the shader pipeline
// (render-state sets and their entries, stage state sets, passes, texture stages), the shader factory, the
// program-creator registry with the assembly ("vsh", "psh"), compiled-object ("vso", "pso") and HLSL ("hlsl")
// creators, and installs the renderer's create functions; Shutdown undoes that in reverse (creators, program
// code, registry, shader factory, pools) and releases the process-wide Direct3D object. Main thread only. Nothing is
// reported.
#pragma once

#include <cstdint>

class NiD3DShaderProgramCreator;

class NiDX9RendererLibrary
{
public:
    // Called on the library's first use (before the adapter catalog is built).
    static void Register();
    static void Init();
    static void Shutdown();

    NiDX9RendererLibrary() = delete;

private:
    static std::uint32_t ms_uiRegistrations;
    // The assembly, compiled-object and HLSL program creators, registered by extension.
    static NiD3DShaderProgramCreator* ms_pkAsmCreator;
    static NiD3DShaderProgramCreator* ms_pkObjCreator;
    static NiD3DShaderProgramCreator* ms_pkHLSLCreator;
};
