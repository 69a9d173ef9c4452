// CAppClientTutorialLinks: the client's answers to what the tutorial system asks (CAppTutorialServices): the
// read-state message through the action family, the SHOWTUTORIAL and SHOWDOCUMENT options, string-table texts,
// tutorial pictures of the path manager's tutorial folder, the stage manager's world type, item kinds, the quest
// system's NPC marks, the character's class, event sounds and the help and tutorial windows by control name.
// Install also binds the tutorial windows at their place in the game UI set-up. Main thread only.
#pragma once

class CAppClientTutorialLinks
{
public:
    static void Install();
    static void Uninstall();
    // The game UI set-up's step: the tutorial system finds its windows and measuring texts.
    static void BindWindows();
};
