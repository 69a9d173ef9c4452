// The game messages' NPC dialog output in the running client: the portrait system says whether a dialog talks, and
// a text for the dialog replaces the portrait's text.
#include <gtest/gtest.h>

#include "CAppClientMessageOutput.h"
#include "CAppPortraitSystem.h"

namespace
{
TEST(CAppClientMessageOutputTest, TheDialogsTextGoesToThePortraitSystem)
{
    CAppClientMessageOutput kOutput;
    CAppPortraitSystem::DestroyInstance();
    // Without the portrait system no dialog talks and the text has nowhere to go.
    EXPECT_FALSE(kOutput.IsTalking());
    kOutput.SetPortraitScript("lost");

    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstance();
    EXPECT_FALSE(kOutput.IsTalking());
    kOutput.SetPortraitScript("The tide turns at dusk.");
    EXPECT_EQ(pkPortrait->GetText(), "The tide turns at dusk.");
    kOutput.SetPortraitScript(nullptr);
    EXPECT_EQ(pkPortrait->GetText(), "");
    CAppPortraitSystem::DestroyInstance();
}
} // namespace
