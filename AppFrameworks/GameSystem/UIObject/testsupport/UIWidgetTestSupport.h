// Shared pieces of the widget tests: a command that records its runs and arguments, a registry of such commands
// by name, a 2 x 2 BMP file for texture-cache pictures, four-state button pictures, the box face in a size whose
// space has a given width, and an emoticon source of 18 x 18 solid pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppFontManager.h"
#include "NiMBCFont.h"
#include "NiMBCString2D.h"
#include "UIEmoticonSource.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UITestSupport.h"
#include "UITextureCache.h"
#include "Win32Detail.h"

// Every run of a recording command: "<argument>".
inline std::vector<std::string>& RecordedRuns()
{
    static std::vector<std::string> s_kRuns;
    return s_kRuns;
}

class CmdRecord : public CAppCommandBase
{
    AppDeclareCommand(CmdRecord, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument != nullptr ? pcArgument : "";
        return true;
    }
    std::int32_t Execute() override
    {
        RecordedRuns().push_back(m_kArgument);
        return 1;
    }

private:
    std::string m_kArgument;
};

// The command manager with recording commands under the names, and the queue; removed with the object.
class RecordingCommands
{
public:
    explicit RecordingCommands(std::initializer_list<const char*> kNames)
    {
        RecordedRuns().clear();
        CAppCommandManager::Create();
        for (const char* pcName : kNames)
            CAppCommandManager::GetInstance()->Register(pcName, new CmdRecord);
    }
    ~RecordingCommands()
    {
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
    }
    std::int32_t ID(const char* pcName) const { return CAppCommandManager::GetInstance()->GetCommandID(pcName); }
    // Runs what lane 0 holds and answers the recorded runs.
    std::vector<std::string> Run() const
    {
        CAppCommandQueue::GetInstance()->Swap();
        CAppCommandQueue::GetInstance()->ExecuteLane0();
        std::vector<std::string> kRuns = RecordedRuns();
        RecordedRuns().clear();
        return kRuns;
    }
};

// A 2 x 2 24-bit BMP file.
inline void WriteWidgetBmp(const char* pcPath)
{
    std::vector<unsigned char> kFile = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                        2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                        0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    kFile.resize(70, 0x80);
    FILE* pkFile = std::fopen(pcPath, "wb");
    ASSERT_NE(pkFile, nullptr);
    std::fwrite(kFile.data(), 1, kFile.size(), pkFile);
    std::fclose(pkFile);
}

// Button pictures: four states of w x h side by side from "uiwidget.bmp", the image at (0, 0).
inline NiRefPtr<UIStateImage> ButtonPictures(std::int16_t sWidth, std::int16_t sHeight, int iStates = 4)
{
    WriteWidgetBmp("uiwidget.bmp");
    NiRefPtr<UIStateImage> spImage = new UIStateImage;
    EXPECT_TRUE(spImage->SetImageFile("uiwidget.bmp"));
    for (int i = 0; i < iStates; i++)
        spImage->AddStateRect(static_cast<std::int16_t>(sWidth * i), 0, static_cast<std::int16_t>(sWidth * (i + 1)),
                              sHeight);
    UIRect kRect;
    kRect.Set(0, 0, sWidth, sHeight);
    spImage->SetRect(kRect);
    spImage->SetState(0);
    return spImage;
}

// The box face's name; its size with a space of the width (0 when none of 4 to 40 has it).
inline const char* TestFace()
{
    detail::RegisterBoxFace("TestBox");
    return "TestBox";
}

inline std::int32_t BoxSizeWithSpace(std::uint32_t uiSpace)
{
    for (std::uint16_t usSize = 4; usSize <= 40; usSize++)
    {
        CAppFontManager::GetInstance()->AddFont(TestFace(), usSize, 512);
        NiMBCFont* pkFont = CAppFontManager::GetInstance()->FindFont(TestFace(), usSize);
        if (pkFont == nullptr)
            continue;
        NiRefPtr<NiMBCString2D> spText = new NiMBCString2D(pkFont, 0, 0);
        if (spText->GetTextWidth(" ") == uiSpace)
            return usSize;
    }
    return 0;
}

// Emoticons 0 to 9 are 18 x 18 solid pictures.
inline void CloneTestEmoticon(std::int32_t iNumber, NiRefPtr<UIObjectBase>& spOut)
{
    if (iNumber < 0 || iNumber > 9)
        return;
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    spImage->CreateSolid(18, 18, 1.0f, 1.0f, 1.0f, 1.0f);
    spOut = spImage.Get();
}

// Installs the emoticon source and removes the widget singletons and files afterwards.
class UIWidgetTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_pfnOldEmoticons = UISetEmoticonCloner(&CloneTestEmoticon);
    }
    void TearDown() override
    {
        UISetEmoticonCloner(m_pfnOldEmoticons);
        UITextureCache::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UITest::TearDown();
        std::remove("uiwidget.bmp");
    }

private:
    UIEmoticonCloner m_pfnOldEmoticons = nullptr;
};
