// The item service windows' tests: a recording host, the generated item and upgrade tables (12 rows), the
// inventory, and the layouts of the seven service forms with their OK buttons and progress frames, the inventory
// window beside them. Main thread.
#pragma once

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppWorldTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemServiceFrame.h"
#include "CAppItemServiceHost.h"
#include "CAppUIManager.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UIForm.h"
#include "UIStateImage.h"
#include "UITestSupport.h"

// Stands in for the game behind the service windows and supplies the fixture they run in. The host
// writes what it is told into public vectors and answers queries with fixed or predictable values,
// so a test drives a window and then reads m_kLog, m_kSounds and m_kSent. SetUp loads the tables
// before it installs the host and registers the forms. TearDown takes this apart again, calling
// DestroyWindows first so that a derived fixture can drop its windows while everything they use
// still exists.
class RecordingServiceHost : public CAppItemServiceHost
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // The key comes first and each argument follows after one space, so "KEY" with "3" and "x"
        // is logged as "KEY 3 x". Spaces inside an argument are not escaped.
        std::string kLine = pcKey;
        for (const std::string& kArg : kArgs)
            kLine += " " + kArg;
        m_kLog.push_back(kLine);
    }
    std::string GetText(const char* pcKey) override { return pcKey; }
    std::string FormatText(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        std::string kText = pcKey;
        for (const std::string& kArg : kArgs)
            kText += " " + kArg;
        return kText;
    }
    void PlaySound(const char* pcName) override { m_kSounds.push_back(pcName); }
    std::int32_t GetCombatLevel() override { return m_iLevel; }
    void ResetPortraitStage() override { ++m_iPortraitResets; }
    bool SendItemUpgrade(const std::uint8_t (&aucRequest)[30]) override
    {
        // The bytes are copied because the array belongs to the caller and may be gone when the
        // test looks. Requests of different kinds share m_kSent in the order they were sent.
        m_kSent.emplace_back(aucRequest, aucRequest + 30);
        return true;
    }
    bool SendItemSeal(const std::uint8_t (&aucRequest)[20]) override
    {
        m_kSent.emplace_back(aucRequest, aucRequest + 20);
        return true;
    }
    bool SendItemReseal(const std::uint8_t (&aucRequest)[11]) override
    {
        m_kSent.emplace_back(aucRequest, aucRequest + 11);
        return true;
    }
    bool SendItemChange(const std::uint8_t (&aucRequest)[6]) override
    {
        m_kSent.emplace_back(aucRequest, aucRequest + 6);
        return true;
    }
    std::string GetItemNameByCode(const char* pcCode) override { return std::string("name ") + pcCode; }
    void ShowSystemLine(const std::string& kText) override { m_kLog.push_back("line " + kText); }
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // Passing through ShowMessage gives the same line format with "box " in front, which keeps
        // boxes apart from plain messages in the log.
        ShowMessage((std::string("box ") + pcKey).c_str(), kArgs);
    }
    void PlaySocialAction(std::int32_t iAction) override { m_kLog.push_back("action " + std::to_string(iAction)); }
    std::string GetOptionStatName(std::int32_t iOptionID) override { return "stat" + std::to_string(iOptionID); }
    // Counts up from m_iRandom, so the draws are 0, 1, 2 and so on. A test picks the next draw by
    // setting the field first.
    std::int32_t NextRandom() override { return m_iRandom++; }
    std::uint32_t GetAvatarID() override { return 1; }
    void PostItemNotice(std::int32_t iMode, const CAppIconItemInfo&) override
    {
        m_kLog.push_back("notice " + std::to_string(iMode));
    }
    void RefreshQuickSlots() override {}
    bool ApplyEquipUpgrade(std::uint32_t uiObjectID, std::int32_t iPosition, std::uint16_t usState) override
    {
        m_kLog.push_back("look " + std::to_string(uiObjectID) + " " + std::to_string(iPosition) + " " +
                         std::to_string(usState));
        return true;
    }
    void RemovePlayerPart(std::uint32_t uiObjectID, std::uint16_t usItemWord, std::int32_t iPosition) override
    {
        m_kLog.push_back("remove part " + std::to_string(uiObjectID) + " " + std::to_string(usItemWord) + " " +
                         std::to_string(iPosition));
    }
    bool SendPetCombine(const std::uint8_t (&aucRequest)[6]) override
    {
        m_kSent.emplace_back(aucRequest, aucRequest + 6);
        // This is the one send whose result a test can choose. The request is recorded even when
        // the answer is false.
        return m_bSendSucceeds;
    }
    void SetInputLock(bool bLocked) override { m_bInputLocked = bLocked; }

    bool SendFusionCreate(const std::uint8_t (&aucRequest)[12]) override
    {
        m_kSent.emplace_back(aucRequest, aucRequest + 12);
        // Create and delete requests are both 12 bytes long, so this line tells them apart. It
        // also shows where the send fell among the messages.
        m_kLog.push_back("send 36/1");
        return true;
    }
    bool SendFusionDelete(const std::uint8_t (&aucRequest)[12]) override
    {
        m_kSent.emplace_back(aucRequest, aucRequest + 12);
        m_kLog.push_back("send 36/3");
        return true;
    }
    bool SendFusionExtension(const std::uint8_t (&aucRequest)[8]) override
    {
        m_kSent.emplace_back(aucRequest, aucRequest + 8);
        m_kLog.push_back("send 36/8");
        return true;
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> kOut;
        // The swap leaves the log empty, so the next call returns just the lines added since.
        // Sounds and sent requests stay.
        kOut.swap(m_kLog);
        return kOut;
    }

    std::int32_t m_iLevel = 20;
    std::int32_t m_iRandom = 0;
    std::int32_t m_iPortraitResets = 0;
    std::vector<std::string> m_kLog;
    std::vector<std::string> m_kSounds;
    std::vector<std::vector<std::uint8_t>> m_kSent;
    bool m_bSendSucceeds = true;
    bool m_bInputLocked = false;
};

class ItemServiceTest : public UITest
{
protected:
    static constexpr std::int16_t INVEN_W = 200, INVEN_H = 300, FORM_W = 240, FORM_H = 260;

    void SetUp() override
    {
        // The base comes first because the forms below need its UI. If an assertion here fails,
        // the test body is skipped but TearDown still runs.
        UITest::SetUp();
        CAppDataRegistry::GetInstance();
        m_pkTables = new ItemTableTree(m_kFolder.Path(), 12);
        ASSERT_TRUE(m_pkTables->IsLoaded());
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadUpgradeRuleTable());
        ASSERT_TRUE(pkTables->LoadUpgradeRuleTypeTable());
        // The static host pointer refers to a member of this fixture, so TearDown has to clear it
        // before the fixture dies.
        CAppItemServiceHost::Set(&m_kHost);
        m_pkInven = CAppInventorySystem::GetInstance();
        m_spInven = Form(0, 0, INVEN_W, INVEN_H, CAppItemServiceFrame::INVENTORY_FORM);
        m_spInven->SetShow(false);
        CAppUIManager::GetInstance()->AddForm(1, m_spInven);
        for (std::int32_t i = 0; i < CAppItemServiceFrame::eWindowCount; ++i)
        {
            const CAppItemServiceFrame::Spec* pkSpec = CAppItemServiceFrame::GetSpec(i);
            // Form, button and frame names all come from the window's Spec, so the layouts follow
            // the specs when those change.
            m_aspForms[i] = Form(0, 0, FORM_W, FORM_H, pkSpec->m_pcForm);
            m_aspForms[i]->SetShow(false);
            Control(m_aspForms[i], 10, 200, 40, 20, pkSpec->m_pcOkButton);
            for (std::int32_t j = 1; j <= pkSpec->m_iFrameCount; ++j)
            {
                char acName[64];
                // m_pcFrames is a printf pattern that takes the frame's number, counted from 1.
                // Names are cut at 63 characters, and a cut name would give a different ID.
                std::snprintf(acName, sizeof acName, pkSpec->m_pcFrames, j);
                UIAniStateImage* pkFrame = new UIAniStateImage;
                pkFrame->SetID(ID(acName));
                m_aspForms[i]->AddChildNode(pkFrame);
            }
            CAppUIManager::GetInstance()->AddForm(1, m_aspForms[i]);
        }
    }
    void TearDown() override
    {
        // Windows go first, then the inventory, and only then the host, the tables and the
        // registry. The base's UI is taken down last.
        DestroyWindows();
        CAppInventorySystem::DestroyInstance();
        CAppItemServiceHost::Set(nullptr);
        delete m_pkTables;
        CAppDataRegistry::DestroyInstance();
        UITest::TearDown();
    }
    virtual void DestroyWindows() {}

    // Rows of the upgrade rule type table: stones of grade g read row 9 - g, crystals of grade g row g - 1, the
    // crystals needed the row of the current level.
    static CAppUpgradeRuleTypeRecord* RuleType(std::uint16_t usRow)
    {
        // The const is cast away so that a test can set the values of a rule row before it drives
        // a window.
        return const_cast<CAppUpgradeRuleTypeRecord*>(
            CAppDataTableManager::GetInstance()->GetUpgradeRuleTypeRecord(usRow));
    }
    // The code prefix of the upgrade rule rows ("xx" of "xx0001").
    static std::string RulePrefix()
    {
        // Row 0 stands for the whole table, so the prefix holds for other rows only if they share
        // it. The length is capped at 12 because a code that fills its field has no terminator.
        const CAppUpgradeRuleRecord* pkRule = CAppDataTableManager::GetInstance()->GetUpgradeRuleRecord(0);
        const std::string kCode(pkRule->m_kHead.m_acCode, strnlen(pkRule->m_kHead.m_acCode, 12));
        return kCode.substr(0, kCode.size() - 4);
    }

    TestFolder m_kFolder;
    ItemTableTree* m_pkTables = nullptr;
    RecordingServiceHost m_kHost;
    CAppInventorySystem* m_pkInven = nullptr;
    NiRefPtr<UIForm> m_spInven;
    NiRefPtr<UIForm> m_aspForms[CAppItemServiceFrame::eWindowCount];
};
