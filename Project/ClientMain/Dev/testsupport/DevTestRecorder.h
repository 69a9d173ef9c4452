// A recording answer to the developer tools' services for tests and fuzz targets: every GM line sent, every
// positional sound played, an avatar position when one is set, and a map name. Installs itself while it lives.
#pragma once

#include <string>
#include <vector>

#include "CAppGMServices.h"

class DevTestRecorder : public CAppGMServices
{
public:
    DevTestRecorder() { CAppGMServices::Install(this); }
    ~DevTestRecorder() override
    {
        if (CAppGMServices::Get() == this)
            CAppGMServices::Install(nullptr);
    }

    bool SendGMLine(const char* pcText) override
    {
        m_kLines.emplace_back(pcText ? pcText : "");
        return true;
    }
    bool GetAvatarPosition(float& fX, float& fY, float& fZ) override
    {
        fX = m_afAvatar[0];
        fY = m_afAvatar[1];
        fZ = m_afAvatar[2];
        return m_bAvatar;
    }
    std::string GetCurrentMapResourceName() override { return m_kMapName; }
    void ShowMessage(const char* pcKey) override { m_kMessages.emplace_back(pcKey ? pcKey : ""); }
    void PlaySound3D(const char* pcFileName, float, float, float) override
    {
        m_kSounds.emplace_back(pcFileName ? pcFileName : "");
    }

    std::vector<std::string> m_kLines;
    std::vector<std::string> m_kMessages;
    std::vector<std::string> m_kSounds;
    bool m_bAvatar = false;
    float m_afAvatar[3] = {};
    std::string m_kMapName = "map_town01";
};
