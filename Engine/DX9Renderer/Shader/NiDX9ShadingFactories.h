// NiDX9ShadingFactories: installs this library's light manager, default shader (and the fixed-function material around
// it) and declaration services into the renderer's create functions and frame hooks (the default shader and the light
// manager, the lights off and the default shader's effect cache reset at every frame begin, the Direct3D declaration of
// a shader declaration). Called by the library's start-up and by tests; main thread.
#pragma once

struct NiDX9RendererFactories;

void NiDX9InstallShadingFactories(NiDX9RendererFactories& kFactories);
