// The options tests' fixture: a scratch settings folder, the data registries and the command registry, a display
// mode list of three modes, a recording options target, and the fatal stop replaced by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppDisplayModeList.h"
#include "CAppGameOptions.h"
#include "CAppHotKeySystem.h"
#include "CAppKeyMapTable.h"
#include "CAppOptionsFatal.h"
#include "CAppOptionsTargetAbsent.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppScreenSettings.h"
#include "CAppSoundOptions.h"
#include "TestFolder.h"

// Records what the options push, as call texts in order, and answers the world's state from its fields.
class RecordingOptionsTarget : public CAppOptionsTargetAbsent
{
public:
    std::int32_t GetWorldType() const override { return m_iWorld; }
    bool HasClient() const override { return m_bClient; }
    bool IsFullScreen() const override { return m_bFullScreen; }
    bool ChangeScreenMode(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bFull, bool bOnly) override
    {
        // The comma operator records the call first and then yields true, since Add itself returns
        // nothing. The fourth argument is left out of the text, so 1024 by 768 in full screen
        // reads "ChangeScreenMode 1024 768 1".
        return Add("ChangeScreenMode " + std::to_string(uiWidth) + " " + std::to_string(uiHeight) + " " +
                   std::to_string(bFull)),
               true;
    }
    bool SetFullScreen(bool bFull, bool) override { return Add("SetFullScreen " + std::to_string(bFull)), true; }
    bool SetTextureDetail(std::int32_t iLevel) override
    {
        return Add("SetTextureDetail " + std::to_string(iLevel)), true;
    }
    void SetEffectVolume(float f) override { Add("EffectVolume " + Number(f)); }
    void SetEnvironmentVolume(float f) override { Add("EnvironmentVolume " + Number(f)); }
    void SetBgmVolume(float f) override { Add("BgmVolume " + Number(f)); }
    void SetShadowLevel(std::int32_t i) override { Add("ShadowLevel " + std::to_string(i)); }
    std::int32_t GetShadowTechniqueKind() const override { return m_iTechnique; }
    bool HasAvatarActor() const override { return m_bAvatar; }
    // Shares one flag with HasAvatarActor, so a test cannot have the actor without the avatar or
    // the other way round.
    bool HasAvatar() const override { return m_bAvatar; }
    void SetAvatarShadowReceiver(bool b) override { Add("ShadowReceiver " + std::to_string(b)); }
    void SetAvatarNameDisplay(bool a, bool b) override
    {
        Add("NameDisplay " + std::to_string(a) + " " + std::to_string(b));
    }
    std::int32_t GetWaterBaseLevel() const override { return m_iWaterBase; }
    void SetWaterLevel(std::int32_t i) override { Add("WaterLevel " + std::to_string(i)); }
    void SetCameraAutoRevert(bool b) override { Add("AutoRevert " + std::to_string(b)); }
    void SetMouseReverse(bool b) override { Add("MouseReverse " + std::to_string(b)); }
    void SetActorViewDistance(float f) override { Add("ActorDistance " + Number(f)); }
    void SetNpcViewDistance(float f) override { Add("NpcDistance " + Number(f)); }
    void SetUserGroupLimit(std::int32_t i) override { Add("UserLimit " + std::to_string(i)); }
    void SetMonsterGroupLimit(std::int32_t i) override { Add("MonsterLimit " + std::to_string(i)); }
    void SetActorRenderLimits(std::int32_t a, std::int32_t b) override
    {
        Add("RenderLimits " + std::to_string(a) + " " + std::to_string(b));
    }
    void SetShipViewDistance(float f) override { Add("ShipDistance " + Number(f)); }
    void RefreshNameColors() override { Add("RefreshNameColors"); }
    void ShowCallTime(bool b) override { Add("ShowCallTime " + std::to_string(b)); }
    void ShowUIByName(const char* pcName, bool b) override
    {
        Add(std::string("Show ") + pcName + " " + std::to_string(b));
    }
    // The name is ignored: one flag answers for whatever form is asked about.
    bool HasForm(const char*) override { return m_bHasOptionView; }
    void ShowDialogWithSound(const char* pcName, bool b) override
    {
        Add(std::string("ShowWithSound ") + pcName + " " + std::to_string(b));
    }
    void SetHelpVisible(bool b) override { Add("HelpVisible " + std::to_string(b)); }
    void ReloadMoveKeys() override { Add("ReloadMoveKeys"); }
    void ReloadSteerKeys() override { Add("ReloadSteerKeys"); }

    static std::string Number(float f)
    {
        char ac[32];
        // One decimal keeps the expected texts short and hides float noise, so 0.82 is recorded as
        // "0.8". Values closer than that cannot be told apart in the record. A very long number is
        // cut to fit the buffer, not written past it.
        std::snprintf(ac, sizeof(ac), "%.1f", static_cast<double>(f));
        return ac;
    }
    void Add(const std::string& kCall) { m_kCalls.push_back(kCall); }
    bool m_bHasOptionView = true;
    // The calls starting with a prefix, in order.
    std::vector<std::string> Calls(const std::string& kPrefix) const
    {
        std::vector<std::string> kOut;
        for (const std::string& k : m_kCalls)
        {
            // A plain prefix match, so "Show" also finds "ShowWithSound" and "ShowCallTime" calls.
            // End the prefix with a space to select one call name. An empty prefix returns the
            // whole record.
            if (k.compare(0, kPrefix.size(), kPrefix) == 0)
                kOut.push_back(k);
        }
        return kOut;
    }
    std::string Last(const std::string& kPrefix) const
    {
        const auto k = Calls(kPrefix);
        // No matching call gives an empty string, because back() on an empty vector is undefined.
        return k.empty() ? std::string() : k.back();
    }

    std::int32_t m_iWorld = 0;
    bool m_bClient = false;
    bool m_bFullScreen = false;
    std::int32_t m_iTechnique = 0;
    bool m_bAvatar = false;
    std::int32_t m_iWaterBase = 1;
    std::vector<std::string> m_kCalls;
};

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is static and outlives each fixture object, so texts recorded by an earlier
        // test must be dropped here.
        ms_kFatal.clear();
        SetOptionsFatalHook(&RecordFatal);
        // Must come before the two path writes below, which go through the global pointer to this
        // instance.
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s/Setting/",
                      m_kFolder.Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, CAppPathManager::PATH_SIZE,
                      "%s/Setting/DevDataSetting.ini", m_kFolder.Root().c_str());
        m_kFolder.WriteFile("Setting/.keep", "");
        CreateDataRegistries();
        CAppCommandManager::Create();
        // 1024 by 768 is listed at both 16 and 32 bits, so the four entries cover three sizes and
        // a test can check how colour depth is treated.
        CAppDisplayModeList::CreateFromModes({{800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}, {1280, 1024, 32}});
        CAppGameOptions::SetTarget(&m_kTarget);
    }
    void TearDown() override
    {
        // The target is a member of this fixture while the options keep it statically, so it is
        // detached before the options are destroyed and cannot be left pointing at a dead object.
        CAppGameOptions::SetTarget(nullptr);
        CAppHotKeySystem::DestroyInstance();
        CAppGameOptions::DestroyInstance();
        CAppKeyMapTable::DestroyInstance();
        CAppSoundOptions::DestroyInstance();
        CAppDisplayModeList::DestroyInstance();
        CAppScreenSettings::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyDataRegistries();
        // Created first in SetUp and destroyed last, so the paths stay available while the other
        // singletons shut down.
        CAppPathManager::Destroy();
        SetOptionsFatalHook(nullptr);
    }

    // The options with their data items, as the client's binding step leaves them.
    CAppGameOptions* MakeOptions()
    {
        // Called by the test itself and not by SetUp, so a test can first write the settings files
        // it wants the options to find.
        CAppGameOptions* pkOptions = CAppGameOptions::GetInstance();
        pkOptions->InitDataItems();
        return pkOptions;
    }
    std::string Setting(const std::string& kName) const { return m_kFolder.ReadFile("Setting/" + kName); }
    void WriteSetting(const std::string& kName, const std::string& kText) const
    {
        m_kFolder.WriteFile("Setting/" + kName, kText);
    }
    std::string SettingPath(const std::string& kName) const { return m_kFolder.Path("Setting/" + kName); }

    static void RecordFatal(const char* pcText, const char* pcCaption)
    {
        // The caption goes first although it is the second parameter. The recorder returns
        // normally, so the process goes on and the test can inspect the text afterwards.
        ms_kFatal.push_back(std::string(pcCaption) + ": " + pcText);
    }

    TestFolder m_kFolder;
    RecordingOptionsTarget m_kTarget;
    // Static because the hook is a plain function pointer and carries no fixture object with it.
    static inline std::vector<std::string> ms_kFatal;
};
