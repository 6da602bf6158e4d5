#include "ride/rigidbodyTravel.h"

namespace velotrax {

// Defined here so the marker's type information lives in one unit.
rigidbodyTravel::~rigidbodyTravel() = default;

}  // namespace velotrax
