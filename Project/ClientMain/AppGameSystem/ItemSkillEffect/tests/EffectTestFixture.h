// The effect tests' fixture: a demo effect folder written into a test folder, the folder layout pointing at it,
// the object registry and the effect data table; the manager is made on demand. Message boxes are counted, not
// shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppGameAccessors.h"
#include "CAppDamageTable.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "EffectFixtures.h"
#include "TestFolder.h"
#include "Win32Detail.h"
#include "winuser.h"

class EffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ms_kBoxes.clear();
        m_pfnPreviousHook = detail::SetMessageBoxHook(&RecordBox);
        ASSERT_TRUE(EffectFixtures::WriteEffectFolder(m_kFolder.Path("Data")));
        CAppPathManager::Create();
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
        CAppObjectRegistry::GetInstance();
        CAppEffectDataTable::GetInstance();
    }
    void TearDown() override
    {
        CAppEffectManager::DestroyInstance();
        CAppEffectDataTable::DestroyInstance();
        CAppDamageTable::DestroyInstance();
        SetAvatar(nullptr);
        m_spAvatar.reset();
        CAppObjectRegistry::DestroyInstance();
        CAppPathManager::Destroy();
        detail::SetMessageBoxHook(m_pfnPreviousHook);
    }

    CAppEffectManager& Manager() { return *CAppEffectManager::GetInstance(); }
    std::string EffectPath(const std::string& kFile) const { return m_kFolder.Path("Data/Effect/" + kFile); }
    void WriteModel(const std::string& kFile, NiObject* pkModel) const
    {
        ASSERT_TRUE(EffectFixtures::WriteModel(EffectPath(kFile), pkModel));
    }

    // The local player at a position (the reference point of the distance culling).
    void PlaceAvatar(const NiVector3& kPosition)
    {
        m_spAvatar = std::make_unique<CAppObjectBase>(1000, 0);
        m_spAvatar->SetupAt(kPosition);
        SetAvatar(m_spAvatar.get());
    }

    static int RecordBox(HWND, const char* pcText, const char* pcCaption, UINT)
    {
        ms_kBoxes.push_back(std::string(pcCaption ? pcCaption : "") + "|" + (pcText ? pcText : ""));
        return IDOK;
    }

    TestFolder m_kFolder;
    std::unique_ptr<CAppObjectBase> m_spAvatar;
    detail::MessageBoxHook m_pfnPreviousHook = nullptr;
    static inline std::vector<std::string> ms_kBoxes;
};
