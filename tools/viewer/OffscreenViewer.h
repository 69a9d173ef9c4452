// OffscreenViewer: the set-up the tools that render to images share: the engine's image readers (PNG on top, as
// the application installs them), the renderer library's full start-up and one NiDX9Renderer on the offscreen
// OpenGL device, frames cleared to a background colour and captured at their end, and the capture saved as PNG.
//
// The caller starts the engine (libraries registered, NiEngineStartup) before Start and stops it after Stop.
// Start forces headless windows and offscreen rendering for the process unless it is given a window. Main thread only.
// Failure: Start, BeginFrame, EndFrame and SaveCapture answer false; GetError names what failed.
#pragma once

#include "NiColor.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <string>

#include "windef.h"

class NiDX9Renderer;
class NiImageTranscoder;
class NiPixelData;
class NiRenderer;

class OffscreenViewer
{
public:
    OffscreenViewer();
    ~OffscreenViewer();
    OffscreenViewer(const OffscreenViewer&) = delete;
    OffscreenViewer& operator=(const OffscreenViewer&) = delete;

    // Makes the renderer of the given size (it becomes the current renderer). With a window the device presents
    // into it (an SDL2 window when a display is present, offscreen otherwise); without one it renders offscreen.
    bool Start(std::uint32_t uiWidth, std::uint32_t uiHeight, HWND hWindow = nullptr);
    // Releases the capture, the renderer and the image readers; safe to call twice.
    void Stop();

    // The renderer, null before Start and after Stop.
    NiRenderer* GetRenderer() const;
    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }

    // Opens a frame on the default render target, cleared to the colour.
    bool BeginFrame(const NiColor& kBackground);
    // Closes the frame and captures it.
    bool EndFrame();
    // The last capture's pixel as 0xRRGGBB; 0 outside it or without a capture.
    std::uint32_t GetPixel(std::uint32_t uiX, std::uint32_t uiY) const;
    // Writes the last capture as an RGBA PNG file (opaque).
    bool SaveCapture(const char* pcPath) const;

    const std::string& GetError() const { return m_kError; }

private:
    NiRefPtr<NiDX9Renderer> m_spRenderer;
    NiRefPtr<NiPixelData> m_spCapture;
    NiRefPtr<NiImageTranscoder> m_spPreviousTranscoder;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    bool m_bStarted = false;
    std::string m_kError;
};

// "RRGGBB" (hex digits) as a colour; false for any other text.
bool ParseViewerColor(const char* pcText, NiColor& kColor);
// The default picture of an input file: its name without folder and extension, with ".png".
std::string DefaultViewerImageName(const char* pcInput);
// "WxH" with both sides from 1 to 4096; false for any other text.
bool ParseViewerSize(const char* pcText, std::uint32_t& uiWidth, std::uint32_t& uiHeight);
