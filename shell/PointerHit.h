#pragma once
// The 2D ray cast of the badge popups: when the primary pointer went down this frame, the scene
// object of the topmost interface pointer target (a button face, or a widget that catches the
// pointer) under the pointer, else null. The interface is flat, so the ray from the pointer's
// point straight into the screen meets exactly the widgets at that point.
namespace vt {
class Engine;
class SceneObject;
}  // namespace vt

namespace velotrax {

vt::SceneObject* objectTappedThisFrame(vt::Engine& engine);

}  // namespace velotrax
