// A shell double for the command tests: every call kept as a line ("sound inventoryopen", "quality 1",
// "attach 5,3,7,2,9", "store 5,3,7,2,9", "remove 5,2"), the avatar's shown parts as set, and AttachPartModel
// answering m_bAttaches.
#pragma once

#include "ShellCommandTarget.h"

#include <map>
#include <string>
#include <vector>

// Records the calls that act, in one list and in call order; GetAvatarPartShown is a query and
// leaves no line. Attaching, storing and removing do not touch m_kShownParts, so the shown parts
// are only what the test put there.
class ShellCommandTargetDouble : public ShellCommandTarget
{
public:
    // The name is appended to a string, so it must not be null.
    void PlayEventSound(const char* pcName) override { m_kCalls.push_back(std::string("sound ") + pcName); }
    void SetTextureQuality(std::int32_t iQuality) override
    {
        m_kCalls.push_back("quality " + std::to_string(iQuality));
    }
    void SetTextureMipmap(std::int32_t iMipmap) override { m_kCalls.push_back("mipmap " + std::to_string(iMipmap)); }
    // The line is added before the answer, so a refused attach is recorded too. The model pointer
    // is neither recorded nor kept.
    bool AttachPartModel(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex, NiAVObject*,
                         std::int32_t iPartSlot, std::int16_t sValue) override
    {
        m_kCalls.push_back("attach " + Part(uiObjectID, iItemType, usItemIndex, iPartSlot, sValue));
        return m_bAttaches;
    }
    void StorePart(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex, std::int32_t iPartSlot,
                   std::int16_t sValue) override
    {
        m_kCalls.push_back("store " + Part(uiObjectID, iItemType, usItemIndex, iPartSlot, sValue));
    }
    void RemovePart(std::uint32_t uiObjectID, std::int32_t iPartSlot) override
    {
        m_kCalls.push_back("remove " + std::to_string(uiObjectID) + "," + std::to_string(iPartSlot));
    }
    // For a slot missing from the map, bShown keeps the caller's value and the answer is false,
    // which is different from a part that is present but hidden.
    bool GetAvatarPartShown(std::int32_t iPartSlot, bool& bShown) override
    {
        const auto kAt = m_kShownParts.find(iPartSlot);
        if (kAt == m_kShownParts.end())
            return false;
        bShown = kAt->second;
        return true;
    }

    // Order is object id, item type, item index, part slot, value. It is static and public, so a
    // test can build its expected text with it as well.
    static std::string Part(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex,
                            std::int32_t iPartSlot, std::int16_t sValue)
    {
        return std::to_string(uiObjectID) + "," + std::to_string(iItemType) + "," + std::to_string(usItemIndex) + "," +
               std::to_string(iPartSlot) + "," + std::to_string(sValue);
    }

    std::vector<std::string> m_kCalls;
    // Set to false to lead a command through its path for a failed attach.
    bool m_bAttaches = true;
    std::map<std::int32_t, bool> m_kShownParts; // part slot -> shown; a missing part: no avatar appearance
};
