#include "menus/levelSelection.h"

namespace velotrax {

void levelSelection::resetProcessState() { levelName.clear(); }

}  // namespace velotrax
