/*
 * Follows a key from its text in HotKey.ini through its numeric code to the command it runs. The
 * key table loads and saves the texts, the hot key system builds a map for land, sea, port or dock
 * from them, and key messages are then looked up in that map. Recording commands stand in for the
 * real ones and log each run to a shared list, so a test can compare what ran, with which argument
 * and in what order. The table must be loaded, and any key changed, before a map is built.
 */
#include "OptionsTestFixture.h"

#include "AppIniUtil.h"
#include "CAppCommandBase.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "Win32WindowDetail.h"

namespace
{
// Shared by all recording commands and their clones. It outlives a single test, so SetUp clears
// it.
std::vector<std::string> s_kRan;

// Records "name argument" each time it runs.
class RecordingCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(RecordingCommand, CAppCommandBase)

public:
    // Keeps the pointer without copying the text, so the name must outlive the command and its
    // clones; the names used here are string literals.
    explicit RecordingCommand(const char* pcName) : m_pcName(pcName) {}
    // The copy takes the name but not the argument, which has to be set on the copy itself.
    CAppCommandBase* Clone() const override { return new RecordingCommand(m_pcName); }
    bool SetArgument(const char* pcArgument) override
    {
        // A null argument is logged as an empty text, so the "NULL" in the expected runs is a text
        // that the binding passed.
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    std::int32_t Execute() override
    {
        s_kRan.push_back(std::string(m_pcName) + " " + m_kArgument);
        return 0;
    }

private:
    const char* m_pcName;
    std::string m_kArgument;
};
} // namespace

class HotKeyTest : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        s_kRan.clear();
        // Only these names can be bound in the tests below. A map entry for another command is
        // left out, which the binding counts at the end rely on.
        for (const char* pcName : {"CID_USEQUICKSLOT", "CID_SETQUICKSLOTSET", "CID_RELEASEFOCUS", "CID_OPENAVATARINFO",
                                   "CID_WORLDMAP_WORLDVIEW", "CID_TOGGLEWEAPONMODE", "CID_NORMALACTIONSIT",
                                   "CID_SHIPTOGGLESHIPMODE", "CID_UITOGGLEINVENTORY"})
            RegisterCommand(pcName, new RecordingCommand(pcName));
    }
    void TearDown() override
    {
        // Injected key state stays until it is changed, and the edit box test ends with Ctrl down;
        // without this the next test would start with Ctrl held.
        detail::InjectKeyEvent(nullptr, VK_CONTROL, false);
        UIFocusManager::DestroyInstance();
        OptionsTest::TearDown();
    }
    bool Press(std::uint32_t uiKey) { return m_pkHotKeys->ProcessKeyMessage(nullptr, WM_KEYDOWN, uiKey, 0); }
    void Release(std::uint32_t uiKey) { m_pkHotKeys->ProcessKeyMessage(nullptr, WM_KEYUP, uiKey, 0); }

    // Null until a test sets it. Press and Release go through it, so a test assigns it and builds
    // a map first.
    CAppHotKeySystem* m_pkHotKeys = nullptr;
};

TEST_F(HotKeyTest, AMissingFileIsCreatedWithTheDefaults)
{
    CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstance();
    EXPECT_EQ(pkTable->GetKey(0), "");
    pkTable->Load();
    const std::string kFile = Setting("HotKey.ini");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // file begins with the section header.
    EXPECT_EQ(kFile.rfind("[HOT_KEY]", 0), 0u);
    for (std::uint32_t i = 0; i < CAppKeyMapTable::KEY_COUNT; ++i)
    {
        EXPECT_EQ(pkTable->GetKey(i), CAppKeyMapTable::GetDefault(i)) << i;
        char acValue[64];
        // "missing" is no default key, so an entry that was not written cannot pass as one that
        // was.
        GetINI_String(SettingPath("HotKey.ini").c_str(), "HOT_KEY", CAppKeyMapTable::GetKeyName(i), acValue,
                      sizeof(acValue), "missing");
        EXPECT_STREQ(acValue, CAppKeyMapTable::GetDefault(i)) << i;
    }
    EXPECT_EQ(pkTable->GetKey(43), "+");
    EXPECT_EQ(pkTable->GetKey(48), "PAGE DOWN");
}

TEST_F(HotKeyTest, MissingKeysReadDefaultAndTheBindingsSurviveASave)
{
    // Two entries only, one in lower case: "w" must come back as written, and the keys left out
    // must get their fallback.
    WriteSetting("HotKey.ini", "[HOT_KEY]\r\neForwardKey=w\r\neShipInfoWndKey=U\r\n");
    CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstance();
    pkTable->Load();
    EXPECT_EQ(pkTable->GetKey(0), "w");
    EXPECT_EQ(pkTable->GetKey(1), "DEFAULT");
    EXPECT_EQ(pkTable->GetKey(12), "B");
    EXPECT_EQ(pkTable->GetKey(13), "U");
    // 68 is 'D', the first letter of "DEFAULT": the fallback text is converted like a key name and
    // yields a usable code.
    EXPECT_EQ(CAppHotKeySystem::GetKeyCode(pkTable->GetKey(1).c_str()), 68);
    // The player's ship-information key is written as it is, so it survives the next start.
    pkTable->Save();
    // Dropping the table forces the next Load to read the saved file rather than find the values
    // still in memory.
    CAppKeyMapTable::DestroyInstance();
    CAppKeyMapTable::GetInstance()->Load();
    EXPECT_EQ(CAppKeyMapTable::GetInstance()->GetKey(13), "U");
    EXPECT_EQ(CAppKeyMapTable::GetInstance()->GetKey(1), "DEFAULT");
}

TEST_F(HotKeyTest, KeyTextsGiveModifierTimes256PlusTheKey)
{
    // The code is modifier * 256 + key, with 17 for Ctrl and 16 for either Shift: "CTRL+1" is 17 *
    // 256 + 49 = 4401. Alt adds nothing, so "ALT+A" equals plain A. A single letter keeps its
    // case, 0x77 for "w" and 0x57 for "W". In "CTRL++" the first plus separates and the second is
    // the key.
    struct Case
    {
        const char* pcText;
        std::int32_t iCode;
    } const akCases[] = {
        {"w", 0x77},
        {"W", 0x57},
        {"+", 0xBB},
        {"CTRL+1", 17 * 256 + 0x31},
        {"SHIFT+A", 16 * 256 + 0x41},
        {"RSHIFT+A", 16 * 256 + 0x41},
        {"LSHIFT+A", 16 * 256 + 0x41},
        {"ALT+A", 0x41},
        {"CTRL++", 17 * 256 + 0xBB},
        {"PAGE UP", 0x21},
        {"NUMPAD5", 0x65},
        {"", 0},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(CAppHotKeySystem::GetKeyCode(kCase.pcText), kCase.iCode) << kCase.pcText;
}

TEST_F(HotKeyTest, LandKeysRunTheirCommandsOncePerPress)
{
    CAppKeyMapTable::GetInstance()->Load();
    m_pkHotKeys = CAppHotKeySystem::GetInstance();
    m_pkHotKeys->BuildLandMap();

    EXPECT_TRUE(Press('1'));
    EXPECT_FALSE(Press('1')); // held: no repeat
    Release('1');
    EXPECT_TRUE(Press('1'));
    // Quick slots count from 0, so the numpad's 5 uses slot 4 as '1' uses slot 0.
    EXPECT_TRUE(Press(VK_NUMPAD5));
    EXPECT_TRUE(Press(VK_ESCAPE));
    EXPECT_FALSE(Press('Q')); // a move key: polled by the input controller, no hot key
    // Ctrl is read from the key state and not from a message. '1' is still down from its last
    // press, yet Ctrl+1 runs: holding the plain key does not block the combination.
    detail::InjectKeyEvent(nullptr, VK_CONTROL, true);
    EXPECT_TRUE(Press('1'));
    detail::InjectKeyEvent(nullptr, VK_CONTROL, false);
    EXPECT_FALSE(m_pkHotKeys->ProcessKeyMessage(nullptr, WM_CHAR, '1', 0));
    // Five runs for the five presses that returned true; the held key, the move key and the
    // character message add nothing.
    EXPECT_EQ(s_kRan, (std::vector<std::string>{"CID_USEQUICKSLOT 0", "CID_USEQUICKSLOT 0", "CID_USEQUICKSLOT 4",
                                                "CID_RELEASEFOCUS NULL", "CID_SETQUICKSLOTSET 0"}));
    // The same command object runs on every press.
    EXPECT_EQ(m_pkHotKeys->GetCommand('1'), m_pkHotKeys->GetCommand('1'));
    EXPECT_NE(m_pkHotKeys->GetCommand(CAppHotKeySystem::GetKeyCode("Y")), nullptr);
}

TEST_F(HotKeyTest, WithAnEditBoxFocusedOnlyCtrlKeysRunAsTheKeyAlone)
{
    CAppKeyMapTable::GetInstance()->Load();
    m_pkHotKeys = CAppHotKeySystem::GetInstance();
    m_pkHotKeys->BuildLandMap();
    NiRefPtr<UIEditBox> spBox = new UIEditBox;
    UIFocusManager::GetInstance()->SetFocus(spBox.Get());
    ASSERT_TRUE(UIFocusManager::GetInstance()->IsFocusEditBox());
    // A plain digit belongs to the text being typed, so the hot key system refuses it.
    EXPECT_FALSE(Press('1'));
    detail::InjectKeyEvent(nullptr, VK_CONTROL, true);
    EXPECT_TRUE(Press('1'));
    // Without the edit box Ctrl+1 runs CID_SETQUICKSLOTSET; here Ctrl only lets the key through,
    // and the plain key's command runs.
    EXPECT_EQ(s_kRan, (std::vector<std::string>{"CID_USEQUICKSLOT 0"}));
    // Takes the focus off the box before the last reference to it goes out of scope.
    UIFocusManager::GetInstance()->SetFocus(nullptr);
}

TEST_F(HotKeyTest, ThePlayersBindingOfAFixedKeyWins)
{
    CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstance();
    pkTable->Load();
    // Escape normally runs CID_RELEASEFOCUS and '5' a quick slot. Both keys are given to table
    // entries before the build, and the entry's command must replace the fixed one.
    pkTable->SetKey(15, "ESCAPE");
    pkTable->SetKey(29, "5"); // while NUMPAD5 keeps its quick slot
    m_pkHotKeys = CAppHotKeySystem::GetInstance();
    m_pkHotKeys->BuildLandMap();
    EXPECT_TRUE(Press(VK_ESCAPE));
    EXPECT_TRUE(Press('5'));
    EXPECT_TRUE(Press(VK_NUMPAD5));
    EXPECT_EQ(s_kRan,
              (std::vector<std::string>{"CID_OPENAVATARINFO 0", "CID_NORMALACTIONSIT NULL", "CID_USEQUICKSLOT 4"}));
}

TEST_F(HotKeyTest, TheSeaTableLeavesOutTheLandOnlyEntries)
{
    CAppKeyMapTable::GetInstance()->Load();
    m_pkHotKeys = CAppHotKeySystem::GetInstance();
    m_pkHotKeys->BuildSeaMap();
    for (const char* pcKey : {"Y", "F1", "F2", "F3", "Z"})
        EXPECT_EQ(m_pkHotKeys->GetCommand(CAppHotKeySystem::GetKeyCode(pcKey)), nullptr) << pcKey;
    EXPECT_TRUE(Press('R'));
    EXPECT_TRUE(Press('C'));
    // The same command as on land, told apart by its argument: 1 here, where the land binding of
    // key 15 passes 0.
    EXPECT_EQ(s_kRan, (std::vector<std::string>{"CID_SHIPTOGGLESHIPMODE NULL", "CID_OPENAVATARINFO 1"}));
    // Unregistered commands bind nothing; a rebuild replaces the map.
    m_pkHotKeys->BuildPortMap();
    // The sea map had at least R and C bound, so a count of 1 shows that its entries are gone.
    EXPECT_EQ(m_pkHotKeys->GetBindingCount(), 1u);
    m_pkHotKeys->BuildDockMap();
    EXPECT_EQ(m_pkHotKeys->GetBindingCount(), 2u); // the two UI dialog toggles are not registered here
}
