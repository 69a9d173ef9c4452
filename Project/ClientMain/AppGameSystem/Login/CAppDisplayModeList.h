// CAppDisplayModeList: the screen modes the player may choose, the first adapter's display modes of at least
// 1024 x 768 as texts "%d * %d * %d" (width, height, bits per pixel) in the adapter's order, and the mode selected
// last. The options store the resolution in this text form.
//
// An AppSingletonBase singleton: GetInstance fills it from the renderer's adapter catalog on first use (the
// client's start-up, before the options). No adapter or no large enough mode is fatal (OptionsFatal). Filled once;
// only FindMode changes the selection. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"

class CAppDisplayModeList : public AppSingletonBase<CAppDisplayModeList>
{
public:
    struct Mode
    {
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
        std::uint32_t uiBits;
    };

    static CAppDisplayModeList* GetInstance();
    // The instance built from a given adapter mode list (the catalog's first adapter in GetInstance); an instance
    // that exists is replaced.
    static CAppDisplayModeList* CreateFromModes(const std::vector<Mode>& kModes);
    ~CAppDisplayModeList() override;

    // A copy of the mode text, empty past the end.
    std::string GetModeText(std::uint32_t uiIndex) const;
    // Selects the first mode whose text equals pcText byte for byte and parses it; false (selection kept)
    // otherwise.
    bool FindMode(const char* pcText, std::uint32_t& uiWidth, std::uint32_t& uiHeight, std::uint32_t& uiBits);
    // The selected mode's size; false only when the list is empty.
    bool GetSelectedMode(std::uint32_t& uiWidth, std::uint32_t& uiHeight) const;
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_kModes.size()); }
    // The upper bound of the resolution index (count - 1, 0 for an empty list).
    std::uint32_t GetLastIndex() const { return m_kModes.empty() ? 0 : GetCount() - 1; }
    std::uint32_t GetSelectedIndex() const { return m_uiSelected; }

private:
    explicit CAppDisplayModeList(const std::vector<Mode>& kModes);

    std::vector<std::string> m_kModes;
    std::uint32_t m_uiSelected = 0;
};
