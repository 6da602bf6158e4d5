#pragma once
// Puts every process-wide static of the game back to its first-use value, as a fresh process
// would have it. Tests and benchmarks that build several games in one process call it.
namespace velotrax::content {

void resetProcessState();

}  // namespace velotrax::content
