// The UI commands against a UI double: objects by id and name, with the class tests the real UI makes.
#include "CAppCommandQueue.h"
#include "CAppScreenSettings.h"
#include "CmdUIForm.h"
#include "CmdUIMessageBox.h"
#include "CmdUISelChangeList.h"
#include "CmdUISound.h"
#include "CmdUITarget.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Runs each command against a fresh UIDouble and checks the double's objects and its list of
// recorded calls. Run passes the argument and then executes whatever SetArgument returned, so a
// refused argument still shows what the command does with the values it has. UICommandTarget holds
// a plain pointer to the fixture's double, which is why SetUp sets it and TearDown clears it.
// Commands find their objects through that pointer by id or by registered name.
class CmdUITest : public ::testing::Test
{
protected:
    void SetUp() override { UICommandTarget::Set(&m_kUI); }
    void TearDown() override { UICommandTarget::Set(nullptr); }

    // Argument, then Execute, as a fired command link runs the command.
    template <class T> bool Run(const char* pcArgument)
    {
        T kCommand;
        const bool bAccepted = kCommand.SetArgument(pcArgument);
        kCommand.Execute();
        return bAccepted;
    }

    UIDouble m_kUI;
};

using Texts = std::vector<std::string>;

TEST_F(CmdUITest, TargetsAreIdsOrRegisteredNames)
{
    UIDoubleObject* pkCheck = m_kUI.Add(3, UIDoubleObject::CHECK_BUTTON, "UID_OPTION_CHECK");
    m_kUI.Add(4, UIDoubleObject::PLAIN);
    struct Case
    {
        const char* pcArgument;
        bool bChecked;
    };
    // The expected state carries over from row to row: "3" checks the box, the name unchecks it,
    // and the other three leave it unchecked. Object 4 exists but is not a check box. SetArgument
    // returns true even for a target that is not found.
    for (const Case& c : {Case{"3", true}, Case{"UID_OPTION_CHECK", false}, Case{"UID_UNKNOWN", false},
                          Case{"4", false}, Case{nullptr, false}})
    {
        EXPECT_TRUE(Run<CmdUIToggleCheckBox>(c.pcArgument));
        EXPECT_EQ(c.bChecked, pkCheck->m_bChecked) << (c.pcArgument ? c.pcArgument : "null");
    }
    CmdUIToggleCheckBox kTarget;
    kTarget.SetArgument("UID_UNKNOWN");
    EXPECT_EQ(-1, kTarget.GetTarget());
    // Posted without an argument: no target, nothing happens.
    CmdUIShow kBare;
    kBare.Execute();
    EXPECT_TRUE(m_kUI.m_kCalls.empty());
}

TEST_F(CmdUITest, ShowHideRaiseAndScroll)
{
    UIDoubleObject* pkForm = m_kUI.Add(10, UIDoubleObject::FORM, "UID_FORM");
    UIDoubleObject* pkList = m_kUI.Add(11, UIDoubleObject::PLAIN, "UID_LIST");
    Run<CmdUIShow>("UID_FORM");
    Run<CmdUIShow>("11");
    EXPECT_TRUE(pkForm->m_bShown);
    EXPECT_TRUE(pkList->m_bShown);
    Run<CmdUIHide>("10");
    EXPECT_FALSE(pkForm->m_bShown);
    Run<CmdUISetFocus>("10"); // raises without showing
    EXPECT_FALSE(pkForm->m_bShown);
    Run<CmdUIScrollUp>("11");
    Run<CmdUIScrollDown>("UID_LIST");
    EXPECT_TRUE(Run<CmdUIScrollPosition>("11,0.5"));
    // Refused for lack of a position, but the target 11 was already taken, so executing still
    // scrolls it to 0. The null argument on the next line leaves no target and records no call.
    EXPECT_FALSE(Run<CmdUIScrollPosition>("11"));
    EXPECT_FALSE(Run<CmdUIScrollPosition>(nullptr));
    // The two raises come from showing the form and from the focus command. Showing the plain list
    // raises nothing.
    EXPECT_EQ((Texts{"top 10", "top 10", "up 11", "down 11", "pos 11 0.500000", "pos 11 0.000000"}), m_kUI.m_kCalls);
}

TEST_F(CmdUITest, ToggleVisibleShowsAndRaisesAHiddenControlAndHidesAShownOne)
{
    UIDoubleObject* pkForm = m_kUI.Add(10, UIDoubleObject::FORM, "UID_FORM");
    Run<CmdUIToggleVisible>("UID_FORM");
    EXPECT_TRUE(pkForm->m_bShown);
    Run<CmdUIToggleVisible>("10");
    EXPECT_FALSE(pkForm->m_bShown);
    Run<CmdUIToggleVisible>("UID_UNKNOWN");
    EXPECT_FALSE(pkForm->m_bShown);
    EXPECT_EQ((Texts{"top 10"}), m_kUI.m_kCalls) << "only the opening raises";
}

TEST_F(CmdUITest, StateImagesStepWithinTheirStates)
{
    UIDoubleObject* pkImage = m_kUI.Add(5, UIDoubleObject::STATE_IMAGE);
    UIDoubleObject* pkAnimated = m_kUI.Add(6, UIDoubleObject::ANIMATED_STATE_IMAGE);
    // The last state is 2, so four steps run past the end and show that the image does not wrap.
    for (int i = 0; i < 4; i++)
        Run<CmdUINextStateImg>("5");
    EXPECT_EQ(2, pkImage->m_iState); // stays at the last state
    Run<CmdUIPrevStateImg>("5");
    EXPECT_EQ(1, pkImage->m_iState);
    Run<CmdUINextStateImg>("6");
    // An animated state image is another class, and the command leaves it at state 0.
    EXPECT_EQ(0, pkAnimated->m_iState);
}

TEST_F(CmdUITest, ClearResetsTheEditBoxOnlyWhenBlankIfAsked)
{
    UIDoubleObject* pkBox = m_kUI.Add(20, UIDoubleObject::EDIT_BOX, "UID_WHISPER_EDITBOX");
    struct Case
    {
        const char* pcArgument;
        const char* pcText;
        const char* pcAfter;
        bool bAccepted;
    };
    // With TRUE a text of blanks is reset while " hi " stays as typed. A missing flag is refused
    // by SetArgument, but the box is cleared all the same because Run executes anyway. An unknown
    // flag such as "maybe" counts as not asked, so typed text is cleared.
    for (const Case& c : {Case{"UID_WHISPER_EDITBOX,TRUE", "   ", "original", true},
                          Case{"UID_WHISPER_EDITBOX,TRUE", " hi ", " hi ", true},
                          Case{"UID_WHISPER_EDITBOX,true", "", "original", true},
                          Case{"UID_WHISPER_EDITBOX", "typed", "original", false},
                          Case{"UID_WHISPER_EDITBOX,maybe", "typed", "original", true}})
    {
        pkBox->m_kText = c.pcText;
        EXPECT_EQ(c.bAccepted, Run<CmdUIClear>(c.pcArgument)) << c.pcArgument;
        EXPECT_EQ(c.pcAfter, pkBox->m_kText) << c.pcArgument << " '" << c.pcText << "'";
    }
}

TEST_F(CmdUITest, AlignPositionPlacesTheFormOnTheScreen)
{
    CAppScreenSettings kScreen("/nonexistent/WindowSetting.ini");
    // The named settings file does not exist, so the screen size is set by hand.
    kScreen.m_uiScreenWidth = 1024;
    kScreen.m_uiScreenHeight = 768;
    UIDoubleObject* pkForm = m_kUI.Add(30, UIDoubleObject::FORM, "UID_QUEST");
    struct Case
    {
        const char* pcArgument;
        std::int16_t sX, sY;
    };
    // The results follow from a form of 200 by 100: RIGHT gives 1024 - 200 - 10 = 814 and BOTTOM
    // gives 768 - 100 - 10 = 658. Centring gives (1024 - 200) / 2 = 412 across and (768 - 100) / 2
    // = 334 down. Lower-case "right" and "MIDDLE" are no known alignments, and then the offset of
    // 5 is not applied either.
    for (const Case& c : {Case{"UID_QUEST,RIGHT,BOTTOM,-10,-10", 814, 658}, Case{"UID_QUEST,CENTER,TOP,0,5", 412, 5},
                          Case{"UID_QUEST,LEFT,CENTER,7,0", 7, 334}, Case{"UID_QUEST,right,MIDDLE,5,5", 0, 0}})
    {
        EXPECT_TRUE(Run<CmdSetAlignPosition>(c.pcArgument));
        EXPECT_EQ(c.sX, pkForm->m_sX) << c.pcArgument;
        EXPECT_EQ(c.sY, pkForm->m_sY) << c.pcArgument;
    }
    // None of the placements above gives -1, so it shows that an unknown form and a null argument
    // move nothing.
    pkForm->m_sX = -1;
    Run<CmdSetAlignPosition>("UID_NOFORM,LEFT,TOP,1,1");
    Run<CmdSetAlignPosition>(nullptr);
    EXPECT_EQ(-1, pkForm->m_sX);
}

TEST_F(CmdUITest, MessageBoxesSubFormsPopUpsAndDialogs)
{
    EXPECT_TRUE(Run<CmdUIMessageBox>("Notice,Saved,0,1,TRUE"));
    EXPECT_FALSE(Run<CmdUIMessageBox>("Notice"));
    EXPECT_FALSE(Run<CmdUIMessageBox>(nullptr));
    EXPECT_TRUE(Run<CmdUICloseMessageBox>("4"));
    EXPECT_FALSE(Run<CmdUICloseMessageBox>(nullptr));
    Run<CmdHideCalculate>(nullptr);
    Run<CmdUIButtonMenuExit>(nullptr);
    Run<CmdUICmdMessageBox>("ignored");
    // Eight commands leave six calls. The two refused message boxes still open, with the absent
    // fields empty or 0, while closing a box without an id and CmdUICmdMessageBox record nothing.
    EXPECT_EQ((Texts{"box Notice|Saved|0|1|modal", "box Notice||0|0|modeless", "box ||0|0|modeless", "close box 4",
                     "close calculator", "close button menu"}),
              m_kUI.m_kCalls);

    UIDoubleObject* pkForm = m_kUI.Add(40, UIDoubleObject::FORM, "UID_BAG");
    m_kUI.Add(41, UIDoubleObject::PLAIN, "UID_NOTFORM");
    EXPECT_TRUE(Run<CmdShowSubForm>("UID_BAG"));
    EXPECT_TRUE(pkForm->m_bSubFormShown);
    // The target is not a form, so the command refuses it, and the bag's sub-form stays shown.
    EXPECT_FALSE(Run<CmdHideSubForm>("UID_NOTFORM"));
    EXPECT_TRUE(pkForm->m_bSubFormShown);
    EXPECT_TRUE(Run<CmdHideSubForm>("UID_BAG"));
    EXPECT_FALSE(pkForm->m_bSubFormShown);

    // A pop-up form toggles and becomes the UI's pop-up; closing clears both pop-up links.
    EXPECT_TRUE(Run<CmdUIToggleActiveForm>("UID_BAG"));
    EXPECT_TRUE(pkForm->m_bShown);
    EXPECT_EQ(pkForm, m_kUI.m_pkPopup);
    Run<CmdUIToggleActiveForm>("UID_BAG,FALSE");
    EXPECT_FALSE(pkForm->m_bShown);
    Run<CmdUIToggleActiveForm>("UID_BAG");
    // TRUE closes the open form just as FALSE did above, so the second field is not the wanted
    // visibility.
    Run<CmdUIToggleActiveForm>("UID_BAG,TRUE");
    EXPECT_FALSE(pkForm->m_bShown);
    EXPECT_EQ(nullptr, pkForm->m_pkChildPopup);
    EXPECT_EQ(nullptr, m_kUI.m_pkPopup);
    EXPECT_FALSE(Run<CmdUIToggleActiveForm>(nullptr));
}

TEST_F(CmdUITest, ListSelectionsReadTheRowAndTheDoubleClick)
{
    struct Case
    {
        const char* pcArgument;
        std::int32_t iIndex;
        bool bDouble;
    };
    for (const Case& c :
         {Case{"7", 7, false}, Case{"7,DBCLICK", 7, true}, Case{"x", -1, false}, Case{"7,dbclick", 7, false},
          Case{"0", 0, false}, Case{"", -1, false}, Case{nullptr, -1, false}})
    {
        CmdUISelChangeList kCommand;
        EXPECT_TRUE(kCommand.SetArgument(c.pcArgument));
        EXPECT_EQ(c.iIndex, kCommand.GetSelectedIndex()) << (c.pcArgument ? c.pcArgument : "null");
        EXPECT_EQ(c.bDouble, kCommand.IsDoubleClick()) << (c.pcArgument ? c.pcArgument : "null");
    }
}

TEST_F(CmdUITest, ClonesAreFreshAndRunThroughTheQueue)
{
    UIDoubleObject* pkForm = m_kUI.Add(50, UIDoubleObject::FORM, "UID_MAP");
    CmdUIShow kPrototype;
    kPrototype.SetID(106);
    kPrototype.SetArgument("50");
    std::unique_ptr<CAppCommandBase> spClone(kPrototype.Clone());
    // The clone takes over neither the prototype's id 106 nor its target 50. It needs its own
    // SetArgument before it is posted.
    EXPECT_EQ(-1, spClone->GetID());
    EXPECT_EQ(-1, static_cast<CmdUIShow*>(spClone.get())->GetTarget());
    EXPECT_TRUE(NiIsExactKindOf(CmdUIShow::ms_kTypeRecord, spClone.get()));
    EXPECT_EQ(&CAppCommandBase::ms_kTypeRecord, spClone->GetTypeRecord()->GetBaseRecord());

    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    spClone->SetArgument("UID_MAP");
    // release hands the command to the queue, so spClone must not be used afterwards.
    pkQueue->Post(0, spClone.release());
    // Posting does not run the command: Swap first makes the posted commands current, and then
    // ExecuteLane0 runs those of lane 0.
    EXPECT_FALSE(pkForm->m_bShown);
    pkQueue->Swap();
    pkQueue->ExecuteLane0();
    EXPECT_TRUE(pkForm->m_bShown);
    // The fixture does not destroy the queue, so the test that made it does.
    CAppCommandQueue::DestroyInstance();

    // Without a UI nothing is found and nothing runs.
    UICommandTarget::Set(nullptr);
    // The argument is accepted although no UI can resolve the name, and executing without a target
    // does nothing.
    EXPECT_TRUE(Run<CmdUIShow>("UID_MAP"));
    EXPECT_TRUE(Run<CmdUISound>("click.wav")); // no sound manager: nothing plays
}

} // namespace
