// AppTextureFolderScope: the engine's texture-path lock held for one model load, with the load's single texture
// search folder (none for an empty name); the search folders are cleared and the lock left at the end of the scope.
#pragma once

#include <string>

#include "NiSourceTexture.h"

class AppTextureFolderScope
{
public:
    explicit AppTextureFolderScope(const std::string& kFolder) : m_bSet(!kFolder.empty())
    {
        NiSourceTexture::LockTextureCreation();
        if (m_bSet)
        {
            NiSourceTexture::ClearSearchPaths();
            NiSourceTexture::AddSearchPath(kFolder.c_str());
        }
    }
    ~AppTextureFolderScope()
    {
        NiSourceTexture::ClearSearchPaths();
        NiSourceTexture::UnlockTextureCreation();
    }
    AppTextureFolderScope(const AppTextureFolderScope&) = delete;
    AppTextureFolderScope& operator=(const AppTextureFolderScope&) = delete;

private:
    bool m_bSet;
};
