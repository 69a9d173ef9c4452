// "Animation" elements of skill effect files with text-key events: the seeds of fuzz_textkeyxml, checked against
// the corpus by the game-object tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Builds pairs of file name and XML text afresh on each call. The first document is a rifle
// animation whose two text keys carry effect, sound and shake events. The second holds the sparser
// shapes: events without an EffectType or a DummyName, a text key with no event, the name r_ton
// used twice, a key with an id, and two AniInfo elements that share AniID 2111 but differ in
// weapon type.
inline std::vector<std::pair<std::string, std::string>> BuildTextKeySeeds()
{
    return {
        {"rifle_shot.xml",
         "<Animation><AniInfo AniID=\"30126\" WeaponType=\"RIFLE\">"
         "<TextKey name=\"shot00\"><Event EffectType=\"Effect\" EffectName=\"muzzle.nif\" DummyName=\"fire1\" "
         "TargetType=\"Self\"/><Event EffectType=\"Sound\" EffectName=\"shot.wav\" DummyName=\"fire1\"/></TextKey>"
         "<TextKey name=\"impact00\"><Event EffectType=\"Shake\" DummyName=\"camera\" TargetType=\"Other\" "
         "ShakeType=\"Random\" Time=\"0.250\" Impact=\"4.000\" Frequency=\"30.000\"/></TextKey>"
         "</AniInfo></Animation>"},
        {"sword_swing.xml",
         "<Animation><AniInfo AniID=\"2111\" WeaponType=\"SWORD\">"
         "<TextKey name=\"r_ton\"><Event EffectName=\"trail.nif\" DummyName=\"R_hand\"/></TextKey>"
         "<TextKey name=\"r_toff\"/><TextKey name=\"r_ton\"><Event EffectType=\"Sound\" EffectName=\"swing.wav\"/>"
         "</TextKey></AniInfo><AniInfo AniID=\"2111\" WeaponType=\"HAND\"><TextKey id=\"1\" name=\"x\"/>"
         "</AniInfo></Animation>"},
    };
}
