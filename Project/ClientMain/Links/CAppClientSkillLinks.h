// CAppClientSkillLinks: installs, with the game's singletons, the client's links for every topic the skill lists, the
// skill-use checker and the skill windows ask of the rest of the client (the CAppSkill<Topic>Services of the login
// library), and removes them before those singletons go. Each topic has its own link object
// (CAppClientSkill<Topic>Links); the start-up check names a topic left empty (GetMissingSkillServices). Main thread
// only.
#pragma once

class CAppClientSkillLinks
{
public:
    static void Install();
    static void Uninstall();
};
