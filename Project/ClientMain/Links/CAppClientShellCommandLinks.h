// CAppClientShellCommandLinks: the client's answer to what the system commands ask of the shell
// (ShellCommandTarget): event sounds through CAppEventSound, the texture quality and the mipmap skip level through
// the application, which reload the loaded textures when the setting changes; the equipment appearance through
// CAppEquipAppearanceManager. Installed while the UI managers
// exist. Main thread only.
#pragma once

#include "ShellCommandTarget.h"

class CAppClientMain;

class CAppClientShellCommandLinks : public ShellCommandTarget
{
public:
    // The application whose textures the switches change (null: none).
    void SetApp(CAppClientMain* pkApp) { m_pkApp = pkApp; }

    void PlayEventSound(const char* pcName) override;
    void SetTextureQuality(std::int32_t iQuality) override;
    // The mipmap setting is the number of top mipmap levels skipped when textures load.
    void SetTextureMipmap(std::int32_t iMipmap) override;
    // The appearance through CAppEquipAppearanceManager and the actors' own appearance.
    bool AttachPartModel(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex,
                         NiAVObject* pkModel, std::int32_t iPartSlot, std::int16_t sValue) override;
    void StorePart(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex, std::int32_t iPartSlot,
                   std::int16_t sValue) override;
    void RemovePart(std::uint32_t uiObjectID, std::int32_t iPartSlot) override;
    bool GetAvatarPartShown(std::int32_t iPartSlot, bool& bShown) override;

private:
    CAppClientMain* m_pkApp = nullptr;
};
