#pragma once
// One-button alert dialogs: an overlay with a title, a message and a button that closes it; the
// completion receives the button's text at the next frame.
#include <functional>
#include <memory>
#include <string>

namespace vt {

namespace detail { class ServiceCore; }

class AlertDialogs {
public:
    using Completion = std::function<void(const std::string& buttonText)>;

    explicit AlertDialogs(std::shared_ptr<detail::ServiceCore> core);
    // An empty button text would leave no way out: it becomes "OK" (with a warning).
    void show(const std::string& title, const std::string& message, const std::string& buttonText, Completion completed);

private:
    std::shared_ptr<detail::ServiceCore> core_;
};

}  // namespace vt
