// A started audio system with its first provider current and the listener open at the origin, tone files in
// a temporary folder, and measurements of what the loopback device mixes.
#pragma once

#include <gtest/gtest.h>

#include "MilesDetail.h"
#include "MilesTestTones.h"
#include "NiAudioListener.h"
#include "NiMilesAudioSystem.h"
#include "NiMilesListener.h"
#include "NiMilesProvider.h"
#include "NiMilesSource.h"
#include "NiRefPtr.h"

#include <string>
#include <vector>

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkSystem = NiCastTo<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
        ASSERT_NE(nullptr, m_pkSystem);
        ASSERT_TRUE(m_pkSystem->Startup(""));
        ASSERT_TRUE(detail::MilesIsLoopback());
        NiMilesAudioSystem::ProviderPos kPos = m_pkSystem->GetFirstProviderPos();
        NiMilesProvider* pkProvider = m_pkSystem->GetNextProvider(kPos);
        ASSERT_NE(nullptr, pkProvider);
        ASSERT_TRUE(pkProvider->Open());
        m_pkSystem->SetCurrentProvider(pkProvider);
        m_pkListener = NiCastTo<NiMilesListener>(m_pkSystem->GetListener());
        ASSERT_NE(nullptr, m_pkListener);
        ASSERT_NE(nullptr, m_pkListener->OpenListener(pkProvider));
        m_pkListener->SetTranslate(NiVector3(0, 0, 0));
        m_pkListener->SetRotate(NiMatrix3x3::IDENTITY);
        m_pkListener->Update(0.0f);
        m_pkListener->UpdateListener();
    }

    void TearDown() override { m_pkSystem->Shutdown(); }

    // A tone file in the temporary folder; its path.
    std::string Tone(const std::string& name, milestest::ToneFormat format, double seconds, int channels = 1)
    {
        const std::string path = m_kDir.Child(name);
        EXPECT_TRUE(milestest::WriteFile(path, milestest::ToneBytes(format, seconds, 48000, channels)));
        return path;
    }

    NiRefPtr<NiMilesSource> Source(const std::string& path, std::uint32_t uiKind, float fVolume = 1.0f)
    {
        NiRefPtr<NiMilesSource> spSource = new NiMilesSource(uiKind);
        spSource->SetFileName(path.c_str());
        EXPECT_TRUE(spSource->Load()) << path;
        spSource->SetVolume(fVolume);
        return spSource;
    }

    // RMS of both channels over a render, skipping the first few milliseconds.
    static double PlayedRms(double seconds = 0.1)
    {
        const std::vector<float> out = milestest::Render(milestest::Frames(seconds));
        return milestest::Rms(out, 2, milestest::Frames(0.01));
    }

    NiMilesAudioSystem* m_pkSystem = nullptr;
    NiMilesListener* m_pkListener = nullptr;
    milestest::TempDir m_kDir;
};
