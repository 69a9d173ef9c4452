// An actor animation manager over a three-bone skeleton with clips added in memory: the animation-set definition
// knows every id, and every pair of sequences cross-fades. Clip names decide the ids the game renumbers them to.
#pragma once

#include "AnimationFixtures.h"
#include "CAppActorAnimManager.h"
#include "NiControllerSequence.h"
#include "NiKfmDefinition.h"
#include "NiNode.h"
#include "NiTextKeyExtraData.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ActorClip
{
    int32_t m_iKey;
    const char* m_pcName;
    std::vector<std::pair<const char*, float>> m_kKeys; // text keys; empty: the clip's own ("start", "end", ...)
};

inline std::unique_ptr<CAppActorAnimManager> MakeActorAnimManager(const std::vector<ActorClip>& kClips)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    spKfm->SetModelRootName("root");
    for (const ActorClip& kClip : kClips)
        spKfm->SetSequence(static_cast<uint32_t>(kClip.m_iKey), "clips.kf", 0);
    for (const ActorClip& kFrom : kClips)
    {
        for (const ActorClip& kTo : kClips)
        {
            if (kFrom.m_iKey != kTo.m_iKey)
                spKfm->SetTransition(static_cast<uint32_t>(kFrom.m_iKey), static_cast<uint32_t>(kTo.m_iKey), 2, 0.25f);
        }
    }
    auto spManager = std::make_unique<CAppActorAnimManager>(spKfm, false);
    if (!spManager->ChangeModelRoot(CharacterSkeleton(3)))
        return nullptr;
    for (const ActorClip& kClip : kClips)
    {
        NiRefPtr<NiControllerSequence> spClip = BendSequence(kClip.m_pcName, 3, 0.5f);
        if (!kClip.m_kKeys.empty())
        {
            std::vector<NiTextKey> kKeys;
            for (const auto& [pcName, fTime] : kClip.m_kKeys)
                kKeys.push_back(NiTextKey{fTime, NiInternedString(pcName)});
            NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
            spKeys->SetKeys(kKeys.data(), static_cast<uint32_t>(kKeys.size()));
            spClip->SetTextKeys(spKeys);
        }
        if (!spManager->AddLoadedSequence(kClip.m_iKey, spClip))
            return nullptr;
    }
    return spManager;
}
