// NiDX9CreationParams: the fourteen arguments of Direct3D 9 renderer creation, in their order, with the flag,
// device-type, presentation and swap-effect codes they take. The renderer keeps a copy. Plain value; any thread.
#pragma once

#include <cstdint>

#include "windef.h"

enum NiDX9CreateFlags : std::uint32_t
{
    CREATEFLAG_NO_DEPTH_STENCIL = 0x01,
    CREATEFLAG_FULLSCREEN = 0x04,
    CREATEFLAG_STENCIL = 0x08,
    CREATEFLAG_16BIT = 0x10,
    CREATEFLAG_MULTITHREADED = 0x20,
    CREATEFLAG_FPU_PRESERVE = 0x40
};

enum NiDX9DeviceType : std::uint32_t
{
    DEVICE_HAL_PURE = 0,
    DEVICE_HAL_HWVP = 1,
    DEVICE_HAL_MIXVP = 2,
    DEVICE_HAL_SWVP = 3,
    DEVICE_REF_SWVP = 4,
    DEVICE_REF_HWVP = 5,
    DEVICE_REF_MIXVP = 6
};

// Any other value means the device default.
enum NiDX9PresentationInterval : std::uint32_t
{
    PRESENT_INTERVAL_IMMEDIATE = 0,
    PRESENT_INTERVAL_ONE = 1,
    PRESENT_INTERVAL_TWO = 2,
    PRESENT_INTERVAL_THREE = 3,
    PRESENT_INTERVAL_FOUR = 4
};

// Any other value means discard.
enum NiDX9SwapEffect : std::uint32_t
{
    SWAPEFFECT_DISCARD = 1,
    SWAPEFFECT_FLIP = 2,
    SWAPEFFECT_COPY = 3
};

// 0 default (no multisampling), 1 lockable back buffer, 2 to 16 a multisample count; the top bit set asks for
// non-maskable multisampling with the quality level in the low 31 bits.
enum NiDX9FramebufferMode : std::uint32_t
{
    FBMODE_DEFAULT = 0,
    FBMODE_LOCKABLE = 1
};

struct NiDX9CreationParams
{
    std::uint32_t m_uiWidth = 0; // 0: the window's client width (windowed)
    std::uint32_t m_uiHeight = 0;
    std::uint32_t m_uiFlags = 0; // NiDX9CreateFlags
    HWND m_hDeviceWnd = nullptr;
    HWND m_hFocusWnd = nullptr;
    std::uint32_t m_uiAdapter = 0;
    std::uint32_t m_eDeviceType = DEVICE_HAL_HWVP;
    std::uint32_t m_uiFramebufferFormat = 0;  // NiDX9FramebufferFormat; 0: the renderer chooses
    std::uint32_t m_uiDepthStencilFormat = 0; // D3DFORMAT; 0: the renderer chooses
    std::uint32_t m_ePresentationInterval = PRESENT_INTERVAL_ONE;
    std::uint32_t m_eSwapEffect = SWAPEFFECT_DISCARD;
    std::uint32_t m_uiFramebufferMode = FBMODE_DEFAULT;
    std::uint32_t m_uiBackBufferCount = 1; // 0 becomes 1, more than 3 becomes 3
    std::uint32_t m_uiRefreshRate = 0;     // hertz; 0 = the default
};
