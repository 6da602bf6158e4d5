#include "ride/sideStaticObjects.h"

namespace velotrax {

// Defined here so the marker's type information lives in one unit.
sideStaticObjects::~sideStaticObjects() = default;

}  // namespace velotrax
