// The widget fixture on a renderer on the offscreen GL device: the UI screen has the renderer's size (256 x 192
// unless a test asks for another), frames draw the given objects as the stage draws the UI (screen-space camera,
// then each object) and are captured; golden pictures live in the tests' "golden" folder.
#pragma once

#include <initializer_list>
#include <string>

#include "NiDX9GLRendererTest.h"
#include "NiTestPicture.h"
#include "TestPaths.h"
#include "UIObjectBase.h"
#include "UIWidgetTestSupport.h"

class UIGLTest : public UIWidgetTest, protected NiDX9GLTestRenderer
{
protected:
    explicit UIGLTest(std::uint32_t uiWidth = 256, std::uint32_t uiHeight = 192)
        : NiDX9GLTestRenderer(true, uiWidth, uiHeight), m_uiScreenWidth(uiWidth), m_uiScreenHeight(uiHeight)
    {
    }
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        UIObjectBase::SetScreenSize(static_cast<std::int16_t>(m_uiScreenWidth),
                                    static_cast<std::int16_t>(m_uiScreenHeight));
        StartRenderer();
    }
    // The UI singletons (texture cache, fonts) go before the renderer.
    void TearDown() override
    {
        UIWidgetTest::TearDown();
        StopRenderer();
    }

    // One frame drawing the objects in order; the capture is then Picture().
    void DrawFrame(std::initializer_list<UIObjectBase*> kObjects)
    {
        ASSERT_TRUE(BeginFrame());
        m_spRenderer->SetScreenSpaceCameraData();
        for (UIObjectBase* pkObject : kObjects)
            pkObject->Draw(m_spRenderer);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    static std::string GoldenPath(const char* pcName)
    {
        return TestPath("TALUVESTA_GOLDEN_DIR") + "/" + pcName + ".png";
    }

    std::uint32_t m_uiScreenWidth;
    std::uint32_t m_uiScreenHeight;
};
