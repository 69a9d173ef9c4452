// Monsters and pets say the lines of their object chat row in their head balloons: the row is named by the chat
// code of the speaker's character record, the line by the server's number, the text comes from the object chat
// texts; players do not speak this way and a speaker beyond balloon range says nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "AppWorldTables.h"
#include "CAppActorHeadInfo.h"
#include "CAppAvatarActor.h"
#include "CAppChattingSystem.h"
#include "CAppClientChatLinks.h"
#include "CAppDataTableManager.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
class ClientObjectSpeechTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadCharacterTables());
        ASSERT_TRUE(pkTables->LoadObjChatTable());
        CAppClientChatLinks::Install();
        m_kAvatar.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        SetAvatar(&m_kAvatar);
    }
    void TearDown() override
    {
        SetAvatar(nullptr);
        CAppObjectRegistry::DestroyInstance();
        CAppClientChatLinks::Uninstall();
        CAppChattingSystem::DestroyInstance();
    }
    // The writable record in the loaded table (the generated tables fill text columns with the record's code).
    template <class T> static T* Writable(const T* pkRecord) { return const_cast<T*>(pkRecord); }
    static void SetText(char* pcField, std::size_t uiWidth, const char* pcText)
    {
        std::memset(pcField, 0, uiWidth);
        std::strncpy(pcField, pcText, uiWidth - 1);
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppAvatarActor m_kAvatar{1};
};

TEST_F(ClientObjectSpeechTest, AMonsterSaysTheLineOfItsChatRowInItsBalloon)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    CAppObjChatRecord* pkChat = Writable(pkTables->FindObjChatRecord("oc0001"));
    ASSERT_NE(pkChat, nullptr);
    SetText(pkChat->m_aacAttack[1], 12, "oc_attack1"); // line 3; not among the texts: a blank
    SetText(pkChat->m_aacIdle[0], 12, "oc_idle");      // line 0: a key shorter than 9 says nothing
    SetText(Writable(pkTables->GetCharacterRecord(obj_tbl_monster, 2))->m_acObjChat, 12, "oc0001");
    SetText(Writable(pkTables->GetCharacterRecord(obj_tbl_monster, 3))->m_acObjChat, 12, "");

    auto Speaker = [](auto spObject, std::uint16_t usRecord, float fDistance)
    {
        spObject->SetTableRecord(usRecord);
        spObject->SetupAt(NiVector3(fDistance, 0.0f, 0.0f));
        spObject->CreateHeadInfo();
        CAppObjectRegistry::GetInstance()->Register(spObject->GetObjectID(), spObject.get());
        return spObject;
    };
    auto spNear = Speaker(std::make_unique<CAppMonsterActor>(21), 2, 500.0f);
    auto spFar = Speaker(std::make_unique<CAppMonsterActor>(22), 2, 12000.0f);
    auto spSilent = Speaker(std::make_unique<CAppMonsterActor>(23), 3, 500.0f);
    auto spPlayer = Speaker(std::make_unique<CAppUserActor>(24), 2, 500.0f);
    CAppChattingSystem* pkChatting = CAppChattingSystem::GetInstance();
    struct Case
    {
        std::uint32_t uiObjectID, uiLine;
        bool bSaid;
    };
    const Case akCases[] = {
        {21, 0, false},  // too short a key
        {22, 3, false},  // beyond balloon range
        {23, 3, false},  // a record without chat code
        {24, 3, false},  // players do not speak this way
        {99, 3, false},  // no such object
        {21, 12, false}, // past the row's twelve lines
        {21, 3, true},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(pkChatting->RecvObjChat(kCase.uiObjectID, kCase.uiLine), kCase.bSaid)
            << kCase.uiObjectID << " " << kCase.uiLine;
    EXPECT_TRUE(spNear->GetHeadInfo()->IsChatBalloonShown());
    EXPECT_FALSE(spFar->GetHeadInfo()->IsChatBalloonShown());
    EXPECT_FALSE(spSilent->GetHeadInfo()->IsChatBalloonShown());
    for (std::uint32_t uiID : {21u, 22u, 23u, 24u})
        CAppObjectRegistry::GetInstance()->Unregister(uiID);
}
} // namespace
