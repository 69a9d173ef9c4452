// ShellCommandTarget: the client shell's face that the system commands drive: the event sounds of opening and
// closing windows, the texture quality and mipmap switches, and the developer's crash test. The client installs
// its link at start-up; tests install a recording double. Without an installed target nothing plays or changes.
// Main thread only.
#pragma once

#include <cstdint>

class ShellCommandTarget
{
public:
    virtual ~ShellCommandTarget() = default;

    static ShellCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(ShellCommandTarget* pkTarget);

    // Plays the event sound of that name ("uiopen", "uiclose", ...).
    virtual void PlayEventSound(const char* pcName) = 0;
    // 1: the low-quality texture folder, 0: the normal one; the loaded textures reload when it changes.
    virtual void SetTextureQuality(std::int32_t iQuality) = 0;
    // The mipmap setting; the loaded textures reload when it changes.
    virtual void SetTextureMipmap(std::int32_t iMipmap) = 0;
};
