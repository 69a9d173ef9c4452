// The fixture of the network manager's tests: a started network manager, a recording box sink, a fresh login
// flow and string table for each test.
#pragma once

#include <gtest/gtest.h>

#include "AppGameAccessors.h"
#include "CAppDataRegistry.h"
#include "CAppExitState.h"
#include "CAppLoginSystem.h"
#include "CAppNetworkManager.h"
#include "CAppServerEntry.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "NetworkTestSupport.h"

namespace nettest
{
// A world stage with its loading, idle and exit states.
inline CAppStageBase* MakeWorldStage()
{
    CAppStageBase* pkStage = new CAppStageBase;
    for (std::int32_t iID : {std::int32_t(CAppStageBase::eLoading), std::int32_t(CAppStageBase::eIdle)})
    {
        CAppStageStateBase* pkState = new CAppStageStateBase;
        pkState->SetStateID(iID);
        pkStage->AddState(pkState);
    }
    CAppExitState* pkExit = new CAppExitState;
    pkExit->SetStateID(CAppStageBase::eExit);
    pkStage->AddState(pkExit);
    return pkStage;
}
} // namespace nettest

class NetworkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkNetwork = CAppNetworkManager::Create();
        ASSERT_NE(m_pkNetwork, nullptr);
        ASSERT_TRUE(m_pkNetwork->IsStarted());
        m_pkLogin = CAppLoginSystem::GetInstance();
    }
    void TearDown() override
    {
        // The login flow removes its data items, so it goes before the registries.
        CAppLoginSystem::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppDataRegistry::DestroyInstance();
        CAppDataNameMap::DestroyInstance();
        CAppDataIDRegistry::DestroyInstance();
        CAppNetworkManager::Destroy();
        CAppStringTable::DestroyInstance();
        for (int i = 0; i < 4; ++i)
            SetSharedState(i, 0);
        for (int i = 0; i < 6; ++i)
            SetSharedValue(i, 0);
    }

    // Loads a string table made of "KEY\ttext[\tparams]" lines.
    static void LoadStrings(const std::vector<std::string>& kLines)
    {
        std::string kText;
        int iLine = 1;
        for (const std::string& kLine : kLines)
        {
            const std::size_t stTab = kLine.find('\t');
            kText += std::to_string(iLine++) + "\tNORMAL\t" + kLine.substr(0, stTab) + "\t" +
                     (stTab == std::string::npos ? kLine : kLine.substr(stTab + 1)) + "\r\n";
        }
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage(kText.c_str(), kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
    }

    bool Dispatch(std::int32_t iFamily, std::int32_t iSubtype, const nettest::Bytes& kPayload)
    {
        return m_pkNetwork->DispatchMessage(0, 0, iFamily, iSubtype, reinterpret_cast<const char*>(kPayload.data()),
                                            static_cast<std::uint32_t>(kPayload.size()));
    }

    nettest::RecordingBoxes m_kBoxes;
    CAppNetworkManager* m_pkNetwork = nullptr;
    CAppLoginSystem* m_pkLogin = nullptr;
};
