// The OpenGL device with everything the renderer library's start-up installs (the standard material and its
// programs), its program caches in a folder of the test's own, for the animation tests that draw. Derived tests
// release their scene objects in ReleaseScene, before the renderer stops.
#pragma once

#include "NiDX9GLRendererTest.h"
#include "NiMaterial.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

class AnimationGLTest : public ::testing::Test, protected NiDX9GLTestRenderer
{
protected:
    explicit AnimationGLTest(const char* pcFolderPrefix)
        : NiDX9GLTestRenderer(true, 64, 48), m_pcFolderPrefix(pcFolderPrefix)
    {
        m_bLibraryStartup = true;
    }

    void SetUp() override
    {
        m_kFolder = std::filesystem::temp_directory_path() /
                    (m_pcFolderPrefix + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(m_kFolder);
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            std::strncpy(m_acPreviousFolder, pcFolder, sizeof(m_acPreviousFolder) - 1);
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.string().c_str());
        StartRenderer();
    }
    void TearDown() override
    {
        ReleaseScene();
        StopRenderer();
        NiMaterial::SetDefaultProgramDirectory(m_acPreviousFolder);
        std::filesystem::remove_all(m_kFolder);
    }
    virtual void ReleaseScene() = 0;

private:
    const char* m_pcFolderPrefix;
    std::filesystem::path m_kFolder;
    char m_acPreviousFolder[260] = {};
};
