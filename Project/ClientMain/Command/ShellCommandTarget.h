// ShellCommandTarget: the client shell's face that the system commands drive: the event sounds of opening and
// closing windows, the texture quality and mipmap switches, the developer's crash test, and the equipment
// appearance of player characters (parts put on and taken off, the avatar's hidden parts). The client installs
// its link at start-up; tests install a recording double. Without an installed target nothing plays or changes.
// Main thread only.
#pragma once

#include <cstdint>

class NiAVObject;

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

    // Equipment appearance. The loaded model goes to part slot 0-17 of the player character with that id, for an
    // equipment item type and a character whose model and appearance exist; false otherwise (nothing changed).
    virtual bool AttachPartModel(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex,
                                 NiAVObject* pkModel, std::int32_t iPartSlot, std::int16_t sValue) = 0;
    // The part recorded in the appearance table, which puts it on again when the character's model comes back.
    virtual void StorePart(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex,
                           std::int32_t iPartSlot, std::int16_t sValue) = 0;
    // The part slot back to the default look, on the character and in the table.
    virtual void RemovePart(std::uint32_t uiObjectID, std::int32_t iPartSlot) = 0;
    // Whether the avatar shows that part (0 the hat, 11 the cloak); false without the avatar's appearance.
    virtual bool GetAvatarPartShown(std::int32_t iPartSlot, bool& bShown) = 0;
};
