#include "ride_ui/CameraViewControl.h"

#include "platform/core/engine.h"
#include "ride/BIKECamera.h"

namespace velotrax {

CameraViewControl::CameraViewControl() { expose("OnClick", &CameraViewControl::OnClick); }

void CameraViewControl::OnClick() { BIKECamera::Static->ChangeCamera(); }

void CameraViewControl::onFrame() {
    const vt::Input& input = engine().module<vt::Input>();
    for (vt::Key key : keys)
        if (input.keyWentDown(key)) {
            OnClick();
            return;  // one step per frame, however many of its keys went down together
        }
}

}  // namespace velotrax
