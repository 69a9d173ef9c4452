// Shared pieces of the renderer tests: capture of the engine's debug messages and a group renderer-data object
// that counts its deletions.
#pragma once

#include "NiRenderTargetGroup.h"

#include "Win32Detail.h"

#include <string>
#include <vector>

// Collects every debug message sent while it lives (one capture at a time).
class RendererDebugCapture
{
public:
    RendererDebugCapture() { m_pfnPrevious = detail::SetOutputDebugStringHook(&RendererDebugCapture::Collect); }
    ~RendererDebugCapture()
    {
        detail::SetOutputDebugStringHook(m_pfnPrevious);
        Messages().clear();
    }

    RendererDebugCapture(const RendererDebugCapture&) = delete;
    RendererDebugCapture& operator=(const RendererDebugCapture&) = delete;

    const std::vector<std::string>& GetMessages() const { return Messages(); }

private:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> s_kMessages;
        return s_kMessages;
    }
    static void Collect(const char* pcText) { Messages().emplace_back(pcText); }

    detail::OutputDebugStringHook m_pfnPrevious = nullptr;
};

// Group renderer data that counts how many of its kind were deleted.
class CountedGroupData : public NiRenderTargetGroup::RendererData
{
public:
    explicit CountedGroupData(int& iDeleted) : m_iDeleted(iDeleted) {}
    ~CountedGroupData() override { ++m_iDeleted; }

private:
    int& m_iDeleted;
};
