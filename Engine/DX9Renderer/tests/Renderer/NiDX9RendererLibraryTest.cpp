// The renderer library's start-up and shut-down: what start-up installs (shader factory, program creators by
// extension, constant values and bone palette, the renderer's create functions) and that shut-down takes it away.
#include <gtest/gtest.h>

#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiDX9ShaderFactory.h"

namespace
{
// Runs one full cycle of Init and Shutdown on state shared by the whole process, checking each
// service both after start-up and after shut-down.
TEST(NiDX9RendererLibraryTest, StartUpInstallsTheShaderServicesAndShutDownRemovesThem)
{
    // Taken as a copy, because Init changes the installed factories; the copy is put back at the
    // end.
    const NiDX9RendererFactories kBefore = NiDX9Renderer::GetFactories();
    // The checks mean something only if no factory was installed before.
    ASSERT_FALSE(NiDX9ShaderFactory::GetFactory());

    NiDX9RendererLibrary::Init();
    EXPECT_TRUE(NiDX9ShaderFactory::GetFactory());
    // Only the extension matters for the lookup; no such files need to exist.
    NiD3DShaderProgramCreator* pkAsm = NiD3DShaderProgramFactory::FindProgramCreator("a.vsh");
    NiD3DShaderProgramCreator* pkObj = NiD3DShaderProgramFactory::FindProgramCreator("a.vso");
    NiD3DShaderProgramCreator* pkHLSL = NiD3DShaderProgramFactory::FindProgramCreator("a.hlsl");
    ASSERT_TRUE(pkAsm && pkObj && pkHLSL);
    // Vertex and pixel programs of the same kind share a creator: vsh with psh, vso with pso. The
    // three kinds themselves must have different ones.
    EXPECT_EQ(NiD3DShaderProgramFactory::FindProgramCreator("a.psh"), pkAsm);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindProgramCreator("a.pso"), pkObj);
    EXPECT_TRUE(pkAsm != pkObj && pkObj != pkHLSL && pkAsm != pkHLSL);
    EXPECT_TRUE(NiD3DShaderConstantMap::GetValueSource());
    const NiDX9RendererFactories& kInstalled = NiDX9Renderer::GetFactories();
    EXPECT_TRUE(kInstalled.kCreateDefaultShader && kInstalled.kCreateDefaultMaterial &&
                kInstalled.kCreateLightManager && kInstalled.kCreateTextureBinder &&
                kInstalled.kCreateGPUProgramCache && kInstalled.kCreateGPUProgramCaches &&
                kInstalled.kCreateFragmentShader);

    NiDX9RendererLibrary::Shutdown();
    EXPECT_FALSE(NiDX9ShaderFactory::GetFactory());
    EXPECT_FALSE(NiD3DShaderProgramFactory::FindProgramCreator("a.vsh"));
    EXPECT_FALSE(NiD3DShaderProgramFactory::FindProgramCreator("a.hlsl"));
    EXPECT_FALSE(NiD3DShaderConstantMap::GetValueSource());
    // Puts back the factories found at the start, so that later tests do not depend on this one.
    NiDX9Renderer::SetFactories(kBefore);
}
} // namespace
