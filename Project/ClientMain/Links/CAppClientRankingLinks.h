// CAppClientRankingLinks: the client's answers to the ranking window (CAppRankingServices): the button-less
// notice box, the screen and window mode, the page address from the network settings ([RANKING] ADDRESS; empty:
// no ranking server), the embedded web window, the frame form "UID_RANKING_VIEW" from "Ranking.xml", and the
// pause of the input controller, the target panel's selection and the quick-slot forms. Installed with the
// game's singletons. Main thread only.
#pragma once

class CAppClientRankingLinks
{
public:
    static void Install();
    static void Uninstall();
};
