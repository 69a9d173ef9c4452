/*
 * Keeps the selectable screen modes as texts and gets their numbers back by parsing those texts.
 * GetInstance gathers the modes of adapter 0 and hands them to CreateFromModes, whose constructor
 * filters and formats them. FindMode and GetSelectedMode share m_uiSelected, which starts at the
 * first mode.
 */
#include "CAppDisplayModeList.h"

#include <cstdio>
#include <cstring>

#include "CAppOptionsFatal.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9AdapterInfo.h"
#include "NiDX9DisplayModeInfo.h"
#include "NiDX9RendererLibrary.h"

namespace
{
bool ParseMode(const std::string& kText, std::uint32_t& uiWidth, std::uint32_t& uiHeight, std::uint32_t& uiBits)
{
    int iWidth = 0;
    int iHeight = 0;
    int iBits = 0;
    // All three numbers must be read: "1024 * 768" yields two, so the call fails and the outputs
    // keep their values.
    if (std::sscanf(kText.c_str(), "%d * %d * %d", &iWidth, &iHeight, &iBits) != 3)
        return false;
    uiWidth = static_cast<std::uint32_t>(iWidth);
    uiHeight = static_cast<std::uint32_t>(iHeight);
    uiBits = static_cast<std::uint32_t>(iBits);
    return true;
}
} // namespace

CAppDisplayModeList* CAppDisplayModeList::GetInstance()
{
    if (ms_pkInstance)
        return ms_pkInstance;
    std::vector<Mode> kModes;
    // The renderer library starts on its first use (its display formats are what the catalog lists).
    NiDX9RendererLibrary::Register();
    if (NiDX9AdapterCatalog* pkCatalog = NiDX9AdapterCatalog::GetCatalog())
    {
        if (const NiDX9AdapterInfo* pkAdapter = pkCatalog->GetAdapterInfo(0))
        {
            for (std::uint32_t i = 0; i < pkAdapter->GetModeCount(); ++i)
            {
                const NiDX9DisplayModeInfo* pkMode = pkAdapter->GetMode(i);
                if (pkMode && pkMode->GetBitsPerPixel() > 0)
                    kModes.push_back({pkMode->GetWidth(), pkMode->GetHeight(),
                                      static_cast<std::uint32_t>(pkMode->GetBitsPerPixel())});
            }
        }
    }
    // An empty list is passed on as well; the constructor is what reports it.
    return CreateFromModes(kModes);
}

CAppDisplayModeList* CAppDisplayModeList::CreateFromModes(const std::vector<Mode>& kModes)
{
    // A pointer obtained before this call is dead afterwards, and the new instance starts with
    // index 0 selected.
    delete ms_pkInstance;
    ms_pkInstance = new CAppDisplayModeList(kModes);
    return ms_pkInstance;
}

CAppDisplayModeList::CAppDisplayModeList(const std::vector<Mode>& kModes)
{
    for (const Mode& kMode : kModes)
    {
        // Either side being too small drops the mode: 1280 x 720 goes because of its height.
        if (kMode.uiWidth < 1024 || kMode.uiHeight < 768)
            continue;
        // Three ints of at most 11 characters and two separators of 3 make 39, so 64 holds any
        // mode.
        char acText[64];
        std::snprintf(acText, sizeof(acText), "%d * %d * %d", static_cast<int>(kMode.uiWidth),
                      static_cast<int>(kMode.uiHeight), static_cast<int>(kMode.uiBits));
        m_kModes.emplace_back(acText);
    }
    if (m_kModes.empty())
        OptionsFatal("Not Supported Screen Resolution!!", "ERROR");
}

CAppDisplayModeList::~CAppDisplayModeList() = default;

std::string CAppDisplayModeList::GetModeText(std::uint32_t uiIndex) const
{
    return uiIndex < m_kModes.size() ? m_kModes[uiIndex] : std::string();
}

bool CAppDisplayModeList::FindMode(const char* pcText, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                   std::uint32_t& uiBits)
{
    if (!pcText)
        return false;
    for (std::uint32_t i = 0; i < m_kModes.size(); ++i)
    {
        if (m_kModes[i] == pcText)
        {
            // The result needs no check, since the constructor wrote the text in the format
            // ParseMode reads: "1280 * 1024 * 32" gives back 1280, 1024 and 32.
            ParseMode(m_kModes[i], uiWidth, uiHeight, uiBits);
            m_uiSelected = i;
            return true;
        }
    }
    return false;
}

bool CAppDisplayModeList::GetSelectedMode(std::uint32_t& uiWidth, std::uint32_t& uiHeight) const
{
    std::uint32_t uiBits = 0;
    if (m_uiSelected >= m_kModes.size())
        return false;
    return ParseMode(m_kModes[m_uiSelected], uiWidth, uiHeight, uiBits);
}
