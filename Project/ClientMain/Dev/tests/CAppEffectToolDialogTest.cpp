// The "Effect Tool" and the ship effect dialog on recording tool services: text keys, events and their automatic
// names, key moves, file lists by kind, the save after its backup, effect tests, notification rules and the
// observer's life.
#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppEffectToolDialog.h"
#include "CAppEffectToolPlayback.h"
#include "CAppShipEffectDialog.h"
#include "DevTestFiles.h"
#include "TestPaths.h"
#include "ToolDialogTestSupport.h"

namespace
{
class RecordingPlayback : public CAppEffectToolPlayback
{
public:
    bool IsAnimationBarPaused() const override { return m_bPaused; }
    void PauseAnimationBar(bool bPaused) override { m_bPaused = bPaused; }
    void StartAnimationBar(float, float fLength) override { m_kStarts.push_back(fLength); }

    bool m_bPaused = false;
    std::vector<float> m_kStarts;
};

class CAppEffectToolDialogTest : public DevFileTest
{
protected:
    void SetUp() override
    {
        DevFileTest::SetUp();
        ToolBoxes().clear();
        m_pfnOldBox = detail::SetMessageBoxHook(&RecordToolBox);
        CAppToolAvatarServices::Install(&m_kAvatar);
        CAppToolEffectServices::Install(&m_kEffects);
        SetMainActorAnimations({"walk_1", "attack_1"});
        Write("Sound/step.wav", "s");
        Write("Effect/sword_a.nif", "e");
        Write("Effect/fire.nif", "e");
        Write("Effect/EffectDummy.ini", "[R_hand01]\r\nCNT=1\r\n1=sword\r\n");
        m_spDialog = std::make_unique<CAppEffectToolDialog>(&m_kPlayback);
        m_spDialog->SetFolders((PathOf("Effect") + "/").c_str(), (PathOf("Sound") + "/").c_str());
        ASSERT_TRUE(m_spDialog->CreateWindowOnce());
        m_hDlg = m_spDialog->GetHandle();
        ChooseTool(m_hDlg, 1005, 1); // "walk_1" (the sorted box lists "attack_1" first): position 0, sequence 40
    }
    void TearDown() override
    {
        m_spDialog.reset();
        // The animation list goes with the test (the observer went with the dialog).
        CAppDataItem* pkList = CAppDataRegistry::GetInstance()->Find("DID_MAINACTORANILIST");
        CAppDataRegistry::GetInstance()->Remove(&pkList);
        CAppToolAvatarServices::Install(nullptr);
        CAppToolEffectServices::Install(nullptr);
        detail::SetMessageBoxHook(m_pfnOldBox);
        DevFileTest::TearDown();
    }
    void AddKey(const char* pcName, const char* pcTime)
    {
        SetDlgItemTextA(m_hDlg, 1120, pcName);
        SetDlgItemTextA(m_hDlg, 1121, pcTime);
        ClickTool(m_hDlg, 1034);
    }
    const CAppSequenceEvent* Walk() const { return m_kAvatar.m_spTable->FindSequence(40); }

    RecordingToolAvatar m_kAvatar;
    RecordingToolEffects m_kEffects;
    RecordingPlayback m_kPlayback;
    std::unique_ptr<CAppEffectToolDialog> m_spDialog;
    HWND m_hDlg = nullptr;
    detail::MessageBoxHook m_pfnOldBox = nullptr;
};

TEST_F(CAppEffectToolDialogTest, KeysOfTheSameNameOrTimeAreRefusedWithOneMessage)
{
    EXPECT_EQ(m_spDialog->GetAnimationPosition(), 0);
    AddKey("hit", "0.50");
    ASSERT_NE(Walk(), nullptr);
    EXPECT_EQ(Walk()->GetName().GetString(), std::string("walk_1")); // the table is made, named by the entry
    AddKey("hit", "0.70");
    AddKey("other", "0.50");
    ASSERT_EQ(ToolBoxes().size(), 2u);
    EXPECT_EQ(
        ToolBoxes()[0].m_kText,
        "\xb0\xb0\xc0\xba \xc0\xcc\xb8\xa7\xc0\xc7 \xc5\xd8\xbd\xba\xc6\xae\xc5\xb0 \xb6\xc7\xb4\xc2 \xb0\xb0\xc0\xba "
        "\xbd\xc3\xb0\xa3\xc0\xc7 \xc5\xd8\xbd\xba\xc6\xae \xc5\xb0\xb0\xa1 \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9.");
    EXPECT_EQ(ToolBoxes()[0].m_kCaption, "ERROR");
    AddKey("other", "0.501");
    EXPECT_EQ(ToolBoxes().size(), 2u);
    EXPECT_EQ(Walk()->GetTextKeys().size(), 2u);
    EXPECT_EQ(ToolEntries(m_hDlg, 1006), (std::vector<std::string>{"[0.50] : hit", "[0.50] : other"}));

    // A name longer than its 30-byte field is refused, not cut.
    AddKey("a_name_of_thirty_characters_x", "0.9");
    EXPECT_EQ(ToolBoxes().size(), 2u);
    AddKey("a_name_of_thirty_characters_xy", "1.9");
    EXPECT_EQ(ToolBoxes().size(), 3u);
    EXPECT_EQ(Walk()->GetTextKeys().size(), 3u);

    // Deleting the chosen row removes its key; without a row the tool asks for one.
    ChooseTool(m_hDlg, 1006, 2);
    ClickTool(m_hDlg, 1123);
    EXPECT_EQ(Walk()->FindTextKey("a_name_of_thirty_characters_x"), nullptr);
    EXPECT_EQ(ToolEntries(m_hDlg, 1006).size(), 2u);
    SendDlgItemMessageA(m_hDlg, 1006, LB_SETCURSEL, WPARAM(-1), 0);
    ClickTool(m_hDlg, 1123);
    EXPECT_EQ(ToolBoxes().back().m_kText,
              "\xc5\xd8\xbd\xba\xc6\xae\xc5\xb0\xb8\xa6 \xbc\xb1\xc5\xc3\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4");
}

TEST_F(CAppEffectToolDialogTest, AnEventWithoutAKeyNameMakesTheNextFreeSoundKey)
{
    ChooseTool(m_hDlg, 1009, 0); // sound files
    ASSERT_EQ(ToolEntries(m_hDlg, 1030), (std::vector<std::string>{"step.wav"}));
    SetDlgItemTextA(m_hDlg, 1121, "0.25");
    ClickTool(m_hDlg, 1013);
    ASSERT_TRUE(ToolBoxes().empty()) << ToolBoxes().front().m_kText;
    const CAppTextKeyEventList* pkKey = Walk()->FindTextKey("sound0");
    ASSERT_NE(pkKey, nullptr);
    EXPECT_FLOAT_EQ(pkKey->GetTime(), 0.25f);
    ASSERT_EQ(pkKey->GetEventCount(), 1);
    EXPECT_EQ(pkKey->GetEvent(0)->GetId().GetString(), std::string("step.wav"));
    EXPECT_EQ(ToolEntries(m_hDlg, 1008).size(), 1u);

    // The next one, at another time with the fields emptied, takes "sound1".
    for (int iControl : {1023, 1120, 1024})
        SetDlgItemTextA(m_hDlg, iControl, "");
    SetDlgItemTextA(m_hDlg, 1121, "0.75");
    ClickTool(m_hDlg, 1013);
    ASSERT_NE(Walk()->FindTextKey("sound1"), nullptr);
    EXPECT_EQ(Walk()->FindTextKey("sound1")->GetEventCount(), 1);
    // At a time a key already has, no key is made and nothing is added.
    SetDlgItemTextA(m_hDlg, 1023, "");
    SetDlgItemTextA(m_hDlg, 1121, "0.25");
    ClickTool(m_hDlg, 1013);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kText, "\xb0\xb0\xc0\xba \xbd\xc3\xb0\xa3\xc0\xc7 \xc5\xd8\xbd\xba\xc6\xae "
                                      "\xc5\xb0\xb0\xa1 \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9.");
    EXPECT_EQ(Walk()->GetTextKeys().size(), 2u);
}

TEST_F(CAppEffectToolDialogTest, UpMovesTheChosenKeyAndItsRow)
{
    AddKey("cast", "1.00");
    ChooseTool(m_hDlg, 1006, 0);
    EXPECT_EQ(ToolText(m_hDlg, 1023), "cast");
    ClickTool(m_hDlg, 1134);
    EXPECT_EQ(ToolText(m_hDlg, 1024), "1.010000");
    EXPECT_EQ(ToolEntries(m_hDlg, 1006), (std::vector<std::string>{"[1.01] : cast"}));
    EXPECT_EQ(SendDlgItemMessageA(m_hDlg, 1006, LB_GETCURSEL, 0, 0), 0);
    EXPECT_NEAR(Walk()->FindTextKey("cast")->GetTime(), 1.01f, 1e-6f);
    // Down onto another key's time is refused.
    AddKey("end", "1.00");
    ChooseTool(m_hDlg, 1006, 0);
    ClickTool(m_hDlg, 1135);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_NEAR(Walk()->FindTextKey("cast")->GetTime(), 1.01f, 1e-6f);
}

TEST_F(CAppEffectToolDialogTest, FileListsFollowTheKindAndTheDummyFilter)
{
    ChooseTool(m_hDlg, 1009, 1);
    EXPECT_EQ(ToolEntries(m_hDlg, 1030).size(), 2u); // show all
    CheckDlgButton(m_hDlg, 1029, BST_UNCHECKED);
    SendDlgItemMessageA(m_hDlg, 1011, CB_SETCURSEL,
                        WPARAM(SendDlgItemMessageA(m_hDlg, 1011, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("R_hand01"))),
                        0);
    ClickTool(m_hDlg, 1029); // toggling the check box refilters
    ASSERT_EQ(ToolText(m_hDlg, 1011), "R_hand01");
    EXPECT_EQ(ToolEntries(m_hDlg, 1030), (std::vector<std::string>{"sword_a.nif"}));
    const WPARAM uiHand = WPARAM(SendDlgItemMessageA(m_hDlg, 1011, CB_GETCURSEL, 0, 0));
    ChooseTool(m_hDlg, 1011, 0); // another dummy, same kind: the list stays
    EXPECT_EQ(ToolEntries(m_hDlg, 1030), (std::vector<std::string>{"sword_a.nif"}));

    ChooseTool(m_hDlg, 1009, 2); // "\xbe\xd7  \xbc\xc7"
    EXPECT_TRUE(ToolEntries(m_hDlg, 1030).empty());
    ClickTool(m_hDlg, 1017);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(
        ToolBoxes()[0].m_kText,
        "\xc0\xcc\xba\xa5\xc6\xae \xc5\xb8\xc0\xd4\xc0\xcc \xc0\xdf\xb8\xf8\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9.");
    EXPECT_TRUE(m_kEffects.m_kLive.empty());

    // A combo box acts on a changed choice only; a button only when clicked; a check box on anything.
    ClickTool(m_hDlg, 1009, CBN_DROPDOWN);
    SendDlgItemMessageA(m_hDlg, 1009, CB_SETCURSEL, 1, 0);
    ClickTool(m_hDlg, 1009, CBN_DROPDOWN);
    EXPECT_TRUE(ToolEntries(m_hDlg, 1030).empty());
    ClickTool(m_hDlg, 1017, 5); // a double click is no click
    EXPECT_EQ(ToolBoxes().size(), 1u);
    CheckDlgButton(m_hDlg, 1133, BST_CHECKED);
    ClickTool(m_hDlg, 1133, 5);
    EXPECT_TRUE(m_spDialog->IsAniLoop());
    SendDlgItemMessageA(m_hDlg, 1011, CB_SETCURSEL, uiHand, 0);
    ClickTool(m_hDlg, 1009, CBN_SELCHANGE); // a new kind refilters with the dummy chosen now
    EXPECT_EQ(ToolEntries(m_hDlg, 1030), (std::vector<std::string>{"sword_a.nif"}));
    SendDlgItemMessageA(m_hDlg, 1030, CB_SETCURSEL, 0, 0);
    ClickTool(m_hDlg, 1017);
    EXPECT_EQ(m_kEffects.m_kLive, (std::vector<std::string>{"sword_a.nif"}));
}

TEST_F(CAppEffectToolDialogTest, TheScriptIsSavedOnlyAfterItsBackupCopy)
{
    const std::string kScript = PathOf("TextKeyEvent.xml");
    m_kAvatar.m_spTable->SetFilePath(kScript.c_str());
    AddKey("hit", "0.5");
    ClickTool(m_hDlg, 1016); // no file to copy: nothing written
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kText,
              "\xc0\xcc\xba\xa5\xc6\xae \xbd\xba\xc5\xa9\xb8\xb3\xc6\xae \xc6\xc4\xc0\xcf\xc0\xcc "
              "\xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9. \xc5\xac\xb6\xf3\xc0\xcc\xbe\xf0\xc6\xae \xc6\xc0\xbf\xa1 "
              "\xb9\xae\xc0\xc7 \xc7\xcf\xbc\xbc\xbf\xe4..Orz.");
    EXPECT_FALSE(std::filesystem::exists(kScript));

    Write("TextKeyEvent.xml", "old");
    ClickTool(m_hDlg, 1016);
    ASSERT_EQ(ToolBoxes().size(), 2u);
    EXPECT_EQ(ToolBoxes()[1].m_kText, "\xc0\xfa\xc0\xe5 \xbc\xba\xb0\xf8.");
    EXPECT_EQ(ToolBoxes()[1].m_kCaption, "Succes");
    EXPECT_NE(Read(kScript).find("hit"), std::string::npos);
    size_t uiBackups = 0;
    for (const auto& kEntry : std::filesystem::directory_iterator(m_kFolder))
        if (kEntry.path().filename().string().rfind("TextKeyEvent.xml[", 0) == 0)
        {
            ++uiBackups;
            EXPECT_EQ(Read(kEntry.path().string()), "old");
        }
    EXPECT_EQ(uiBackups, 1u);
    EXPECT_FALSE(std::filesystem::exists(kScript + ".tmp"));
}

TEST_F(CAppEffectToolDialogTest, PlayStartsTheBarAndTheAnimationOrResumesAPause)
{
    m_kAvatar.m_iTarget = 77;
    ClickTool(m_hDlg, 1007);
    EXPECT_EQ(m_kAvatar.m_kPlayed, (std::vector<int32_t>{40}));
    EXPECT_EQ(m_kPlayback.m_kStarts, (std::vector<float>{2.0f}));
    EXPECT_EQ(m_kAvatar.m_kCombat, (std::vector<int32_t>{77}));
    ClickTool(m_hDlg, 1127);
    EXPECT_TRUE(m_kPlayback.m_bPaused);
    m_spDialog->OnPlay();
    EXPECT_FALSE(m_kPlayback.m_bPaused);
    EXPECT_EQ(m_kAvatar.m_kPlayed.size(), 1u);

    m_kAvatar.m_bAvatar = false;
    ClickTool(m_hDlg, 1007); // nothing without an avatar
    AddKey("x", "0.1");
    EXPECT_EQ(m_kAvatar.m_kPlayed.size(), 1u);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kText,
              "\xbb\xfd\xbc\xba\xb5\xc8 \xbe\xd7\xc5\xcd\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9.");
}

TEST_F(CAppEffectToolDialogTest, AfterTheWindowIsDestroyedTheAnimationListReachesNoPartOfIt)
{
    EXPECT_EQ(ToolEntries(m_hDlg, 1005), (std::vector<std::string>{"attack_1", "walk_1"}));
    EXPECT_EQ(SendDlgItemMessageA(m_hDlg, 1005, CB_GETITEMDATA, 0, 0), 1); // "attack" is position 1
    SetMainActorAnimations({"run"});
    EXPECT_EQ(ToolEntries(m_hDlg, 1005), (std::vector<std::string>{"run"}));
    DestroyWindow(m_hDlg); // closed from elsewhere: WM_DESTROY deletes the observer
    EXPECT_FALSE(m_spDialog->HasObserver());
    EXPECT_FALSE(m_spDialog->IsCreated());
    auto* pkList = SetMainActorAnimations({"idle", "jump"});
    EXPECT_FALSE(pkList->HasObserverList());
}

TEST_F(CAppEffectToolDialogTest, TheShipDialogTestsAndDeletesEffectsOnShipDummies)
{
    CAppShipEffectDialog kShip;
    kShip.SetFolders((PathOf("Effect") + "/").c_str(), (PathOf("Sound") + "/").c_str());
    ASSERT_TRUE(kShip.CreateWindowOnce());
    HWND hShip = kShip.GetHandle();
    EXPECT_EQ(ToolEntries(hShip, 1113), (std::vector<std::string>{"fire.nif", "sword_a.nif"}));
    EXPECT_EQ(ToolEntries(hShip, 1103), (std::vector<std::string>{"step.wav"}));
    SetDlgItemTextA(hShip, 1100, "rcannon05"); // an entry, but not a node of this ship
    ASSERT_GE(SendDlgItemMessageA(hShip, 1100, CB_GETCURSEL, 0, 0), 0);
    ClickTool(hShip, 1101);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(
        ToolBoxes()[0].m_kText,
        "\xb8\xde\xc0\xce Ship\xbf\xa1 \xb8\xc2\xb4\xc2 \xb4\xf5\xb9\xcc\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9");
    EXPECT_EQ(ToolBoxes()[0].m_kCaption, "ERROR");
    EXPECT_TRUE(m_kEffects.m_kLive.empty());

    SetDlgItemTextA(hShip, 1100, "center");
    ClickTool(hShip, 1101);
    CheckDlgButton(hShip, 1115, BST_CHECKED);
    ClickTool(hShip, 1101);
    m_kEffects.m_kLive.push_back("other.nif");
    EXPECT_EQ(m_kEffects.m_kLive.size(), 3u);
    ClickTool(hShip, 1114); // every live copy of "fire.nif", looping ones included, and nothing else
    EXPECT_EQ(m_kEffects.m_kLive, (std::vector<std::string>{"other.nif"}));

    SetDlgItemTextA(hShip, 1113, "typed.nif"); // a typed text is no entry
    ClickTool(hShip, 1101);
    EXPECT_EQ(
        ToolBoxes().back().m_kText,
        "\xc0\xcc\xc6\xe5\xc6\xae \xc6\xc4\xc0\xcf\xc0\xcc \xc0\xdf\xb8\xf8\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9");
    m_kEffects.m_bShip = false;
    ClickTool(hShip, 1101);
    EXPECT_EQ(ToolBoxes().back().m_kText,
              "\xbb\xfd\xbc\xba\xb5\xc8 \xb9\xe8\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9.");
}
} // namespace

namespace
{
// The Effect Tool drawn by the dialog layer: the Korean caption of its first label through the GDI subset's face,
// the frame of its list and the dialog's face colour around them.
TEST_F(CAppEffectToolDialogTest, TheToolIsDrawnWithItsKoreanLabels)
{
    ShowWindow(m_hDlg, SW_SHOW);
    MSG kMsg;
    for (int i = 0; i < 8; ++i)
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
    HDC hDc = GetDC(m_hDlg);
    ASSERT_NE(hDc, nullptr);
    // The label "애니메이션 리스트(Sequence)" at the top left: dark text pixels on the face colour.
    int iText = 0;
    int iFace = 0;
    for (int iY = 6; iY < 26; ++iY)
        for (int iX = 6; iX < 226; ++iX)
        {
            const COLORREF uiPixel = GetPixel(hDc, iX, iY);
            iText += GetRValue(uiPixel) < 110 && GetGValue(uiPixel) < 110 && GetBValue(uiPixel) < 110 ? 1 : 0;
            iFace += uiPixel == GetSysColor(COLOR_BTNFACE) ? 1 : 0;
        }
    EXPECT_GT(iText, 60);   // about 15 glyphs drawn
    EXPECT_GT(iFace, 2000); // the rest of the row is the dialog's face
    // The key list's frame below the second label.
    RECT kList = {};
    GetWindowRect(GetDlgItem(m_hDlg, 1006), &kList);
    POINT kCorner = {kList.left, kList.top};
    ScreenToClient(m_hDlg, &kCorner);
    EXPECT_EQ(GetPixel(hDc, kCorner.x + 20, kCorner.y), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(hDc, kCorner.x + 20, kCorner.y + 30), GetSysColor(COLOR_WINDOW));
    ReleaseDC(m_hDlg, hDc);
}
} // namespace

namespace
{
// The Effect Tool with a text key and its event as the dialog layer draws it (Korean labels through the registered
// face, the lists' rows, the enabled and disabled controls), against the golden picture.
TEST_F(CAppEffectToolDialogTest, TheToolWithAKeyMatchesItsGoldenPicture)
{
    AddKey("golden", "0.5");
    const NiTestPicture kActual = CaptureToolDialog(m_hDlg);
    ASSERT_FALSE(kActual.IsEmpty());
    EXPECT_TRUE(MatchesGolden(kActual, TestPath("TALUVESTA_GOLDEN_DIR") + "/effect_tool_key.png", 8));
}
} // namespace
