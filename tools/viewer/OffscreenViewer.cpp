/*
 * Creates a renderer that can work without a window and turns a finished frame into pixels that
 * can be read or saved. Start swaps in an image transcoder with a PNG reader and then makes the
 * renderer; Stop undoes both. In between, BeginFrame is paired with EndFrame, which stores the
 * capture that GetPixel and SaveCapture read. The free functions at the end parse colours and
 * sizes and build picture names without touching viewer state.
 */
#include "OffscreenViewer.h"

#include "NiAlphaAccumulator.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiExtendedImageTranscoder.h"
#include "NiPNGFileReader.h"
#include "NiPixelData.h"
#include "ViewerPNG.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr std::uint32_t MAX_SIDE = 4096;
}

// The offscreen GL library keeps a few bytes of its own start-up state until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this function by its unmangled name, hence the C linkage; leaks whose
    // stack passes through the named library are then left out of its report.
    return "leak:libOSMesa\n";
}

OffscreenViewer::OffscreenViewer() = default;

OffscreenViewer::~OffscreenViewer()
{
    Stop();
}

bool OffscreenViewer::Start(std::uint32_t uiWidth, std::uint32_t uiHeight, HWND hWindow)
{
    if (m_bStarted)
        return true;
    // Without a window of their own the viewers render offscreen whatever display is present.
    if (!hWindow)
        setenv("TALUVESTA_HEADLESS", "1", 1);
    // Set before the renderer is created, so that Stop still puts the old transcoder back when
    // creation fails.
    m_bStarted = true;
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;

    // The reference keeps the previous transcoder alive while another one is installed.
    m_spPreviousTranscoder = NiImageTranscoder::GetImageTranscoder();
    NiExtendedImageTranscoder* pkTranscoder = new NiExtendedImageTranscoder;
    pkTranscoder->RegisterReader(new NiPNGFileReader);
    NiImageTranscoder::SetImageTranscoder(pkTranscoder);

    NiDX9RendererLibrary::Register();
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = uiWidth;
    kParams.uiHeight = uiHeight;
    kParams.uiFramebufferMode = 1; // lockable back buffer, for the capture
    kParams.hDeviceWindow = hWindow;
    kParams.hFocusWindow = hWindow;
    m_spRenderer = NiDX9Renderer::Create(kParams);
    if (!m_spRenderer)
    {
        m_kError = std::string("no renderer: ") + NiDX9Renderer::GetLastErrorString();
        return false;
    }
    m_spRenderer->SetSorter(new NiAlphaAccumulator);
    return true;
}

NiRenderer* OffscreenViewer::GetRenderer() const
{
    return m_spRenderer;
}

void OffscreenViewer::Stop()
{
    if (!m_bStarted)
        return;
    m_bStarted = false;
    // The capture and the sorter are let go while the renderer still exists, and the adapter
    // catalogue only after the renderer reference is dropped.
    m_spCapture = nullptr;
    if (m_spRenderer)
        m_spRenderer->SetSorter(nullptr);
    m_spRenderer = nullptr;
    NiDX9AdapterCatalog::ReleaseCatalog();
    NiImageTranscoder::SetImageTranscoder(m_spPreviousTranscoder);
    m_spPreviousTranscoder = nullptr;
}

bool OffscreenViewer::BeginFrame(const NiColor& kBackground)
{
    if (!m_spRenderer)
        return false;
    m_spRenderer->SetBackgroundColor(kBackground);
    if (!m_spRenderer->BeginFrame() || !m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL))
    {
        m_kError = "the frame cannot begin";
        return false;
    }
    return true;
}

bool OffscreenViewer::EndFrame()
{
    if (!m_spRenderer || !m_spRenderer->EndUsingRenderTargetGroup() || !m_spRenderer->EndFrame())
    {
        m_kError = "the frame cannot end";
        return false;
    }
    // Taken before DisplayFrame, while the back buffer still holds the finished picture.
    m_spCapture = m_spRenderer->TakeScreenShot(nullptr, nullptr);
    m_spRenderer->DisplayFrame();
    // GetPixel copies four bytes per pixel, so a capture of another stride is dropped here rather
    // than misread later.
    if (!m_spCapture || m_spCapture->GetPixelStride() != 4 || !m_spCapture->LevelPixels(0, 0))
    {
        m_spCapture = nullptr;
        m_kError = "the frame cannot be captured";
        return false;
    }
    return true;
}

std::uint32_t OffscreenViewer::GetPixel(std::uint32_t uiX, std::uint32_t uiY) const
{
    if (!m_spCapture || uiX >= m_spCapture->LevelWidth(0) || uiY >= m_spCapture->LevelHeight(0))
        return 0;
    std::uint32_t uiWord = 0;
    // Rows are packed without padding: in a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36. The mask then drops alpha.
    std::memcpy(&uiWord, m_spCapture->LevelPixels(0, 0) + (std::size_t(uiY) * m_spCapture->LevelWidth(0) + uiX) * 4, 4);
    return uiWord & 0xFFFFFF;
}

bool OffscreenViewer::SaveCapture(const char* pcPath) const
{
    if (!m_spCapture)
        return false;
    const std::uint32_t uiWidth = m_spCapture->LevelWidth(0);
    const std::uint32_t uiHeight = m_spCapture->LevelHeight(0);
    // The capture holds 0xAARRGGBB words; the file takes R, G, B, A bytes.
    std::vector<std::uint8_t> kRGBA(std::size_t(uiWidth) * uiHeight * 4);
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
        {
            const std::uint32_t uiColor = GetPixel(uiX, uiY);
            std::uint8_t* puc = &kRGBA[(std::size_t(uiY) * uiWidth + uiX) * 4];
            puc[0] = std::uint8_t(uiColor >> 16);
            puc[1] = std::uint8_t(uiColor >> 8);
            puc[2] = std::uint8_t(uiColor);
            puc[3] = 255;
        }
    }
    return WriteRGBAPNG(pcPath, uiWidth, uiHeight, kRGBA.data(), std::size_t(uiWidth) * 4);
}

bool ParseViewerColor(const char* pcText, NiColor& kColor)
{
    if (!pcText || std::strlen(pcText) != 6)
        return false;
    // Each character is checked because strtoul alone would also take leading spaces, a sign or a
    // "0x" prefix. "FF8000" passes and gives 1.0, 128 / 255 (about 0.502) and 0.0.
    for (int i = 0; i < 6; ++i)
    {
        if (!std::isxdigit(static_cast<unsigned char>(pcText[i])))
            return false;
    }
    const unsigned long ulValue = std::strtoul(pcText, nullptr, 16);
    kColor = NiColor(float((ulValue >> 16) & 0xFF) / 255.0f, float((ulValue >> 8) & 0xFF) / 255.0f,
                     float(ulValue & 0xFF) / 255.0f);
    return true;
}

bool ParseViewerSize(const char* pcText, std::uint32_t& uiWidth, std::uint32_t& uiHeight)
{
    // Requiring a digit first, here and after the 'x', keeps out the spaces and signs that strtoul
    // would skip.
    if (!pcText || pcText[0] < '0' || pcText[0] > '9')
        return false;
    char* pcEnd = nullptr;
    const unsigned long ulWidth = std::strtoul(pcText, &pcEnd, 10);
    if (*pcEnd != 'x' || pcEnd[1] < '0' || pcEnd[1] > '9')
        return false;
    const unsigned long ulHeight = std::strtoul(pcEnd + 1, &pcEnd, 10);
    // Text after the height is refused, and a number too large for strtoul comes back as ULONG_MAX
    // and fails the limit. "0x10" parses as width 0 and is refused too. The outputs are written
    // only on success.
    if (*pcEnd || ulWidth < 1 || ulHeight < 1 || ulWidth > MAX_SIDE || ulHeight > MAX_SIDE)
        return false;
    uiWidth = std::uint32_t(ulWidth);
    uiHeight = std::uint32_t(ulHeight);
    return true;
}

std::string DefaultViewerImageName(const char* pcInput)
{
    std::string kName(pcInput ? pcInput : "");
    const std::size_t uiSlash = kName.find_last_of("/\\");
    if (uiSlash != std::string::npos)
        kName = kName.substr(uiSlash + 1);
    // Searched after the folder is cut off, so a dot in a folder name does not count.
    // "maps/town.v2.nif" gives "town.v2.png"; a leading dot is kept, so ".nif" gives ".nif.png".
    const std::size_t uiDot = kName.rfind('.');
    return (uiDot == std::string::npos || uiDot == 0 ? kName : kName.substr(0, uiDot)) + ".png";
}
