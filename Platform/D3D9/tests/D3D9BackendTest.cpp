// The backend registry: which GL context kind devices get.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "D3D9Backend.h"

namespace
{
// The GL backend draws in an SDL2 window only with a display and without TALUVESTA_HEADLESS=1; tests run headless.
TEST(D3D9BackendTest, GLContextKindFollowsDisplayAndHeadlessSwitch)
{
    using detail::GLContextKind;
    struct Case
    {
        const char* pcHeadless;
        const char* pcDisplay;
        const char* pcWayland;
        GLContextKind eExpected;
    };
    const Case akCases[] = {
        {"1", ":0", nullptr, GLContextKind::OSMesa},        {"1", nullptr, "wayland-0", GLContextKind::OSMesa},
        {nullptr, nullptr, nullptr, GLContextKind::OSMesa}, {nullptr, "", "", GLContextKind::OSMesa},
        {"0", nullptr, nullptr, GLContextKind::OSMesa},     {nullptr, ":0", nullptr, GLContextKind::SDL},
        {"0", ":1", nullptr, GLContextKind::SDL},           {"", nullptr, "wayland-0", GLContextKind::SDL},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(detail::SelectGLContextKind(kCase.pcHeadless, kCase.pcDisplay, kCase.pcWayland), kCase.eExpected)
            << (kCase.pcHeadless ? kCase.pcHeadless : "(unset)") << " "
            << (kCase.pcDisplay ? kCase.pcDisplay : "(unset)") << " "
            << (kCase.pcWayland ? kCase.pcWayland : "(unset)");
    // The test run itself is headless (set by the test driver), so devices render offscreen.
    const char* pcHeadless = std::getenv("TALUVESTA_HEADLESS");
    if (pcHeadless && std::string(pcHeadless) == "1")
    {
        EXPECT_EQ(detail::GetGLContextKind(), GLContextKind::OSMesa);
    }
}
} // namespace
