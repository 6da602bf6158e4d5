#pragma once
// The environment selection's chosen scene. Only the static the loading spinner reads lives here
// for now: the name of the environment scene ("highWayGameplay", "cityGameplay", "NightGameplay"
// or "UrbanGameplay") stored before the spinner's object is activated. It survives scene loads.
#include <string>

namespace velotrax {

class levelSelection {
public:
    static inline std::string levelName;
    static void resetProcessState();
};

}  // namespace velotrax
