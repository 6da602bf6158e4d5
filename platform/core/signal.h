#pragma once
// Static multicast signals. Handlers run synchronously in subscription order. A handler may
// unsubscribe itself or others, subscribe new handlers (they take part from the next raise), or
// destroy objects while the signal is being raised. A handler bound to an owner is skipped and
// dropped once the owner is gone, so a forgotten unsubscribe never calls into freed memory.
#include <cstdint>
#include <functional>
#include <utility>
#include <deque>

#include "platform/core/handle.h"

namespace vt {

using SubscriptionToken = uint64_t;

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionToken subscribe(Handler handler) { return add(std::move(handler), {}); }
    // Bound to an owner: skipped and dropped once the owner is destroyed.
    SubscriptionToken subscribe(EngineObject& owner, Handler handler) {
        return add(std::move(handler), Ref<EngineObject>(owner));
    }
    // Member-function convenience: subscribe(this, &Type::method).
    template <class T>
    SubscriptionToken subscribe(T* owner, void (T::*method)(Args...)) {
        return add([owner, method](Args... a) { (owner->*method)(a...); }, Ref<EngineObject>(owner));
    }

    void unsubscribe(SubscriptionToken token) {
        for (auto& e : entries_)
            if (e.token == token) e.live = false;
        compactIfIdle();
    }
    // Drops every handler bound to this owner.
    void unsubscribeAll(const EngineObject& owner) {
        for (auto& e : entries_)
            if (e.owner.get() == &owner) e.live = false;
        compactIfIdle();
    }

    bool hasSubscribers() const {
        for (auto& e : entries_)
            if (e.live && (!e.bound || e.owner)) return true;
        return false;
    }
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += (e.live && (!e.bound || e.owner)) ? 1 : 0;
        return n;
    }

    // Runs every handler subscribed before the raise began; a no-op with no subscribers.
    void raise(Args... args) {
        const std::size_t count = entries_.size();
        if (count == 0) return;
        ++depth_;
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].live) continue;
            if (entries_[i].bound && !entries_[i].owner) {
                entries_[i].live = false;
                continue;
            }
            // A deque keeps this entry in place when the handler subscribes more.
            entries_[i].handler(args...);
        }
        --depth_;
        compactIfIdle();
    }

    void clear() {
        for (auto& e : entries_) e.live = false;
        compactIfIdle();
    }

private:
    struct Entry {
        SubscriptionToken token;
        Handler handler;
        Ref<EngineObject> owner;
        bool bound;
        bool live;
    };

    SubscriptionToken add(Handler handler, Ref<EngineObject> owner) {
        const bool bound = bool(owner);
        entries_.push_back({++lastToken_, std::move(handler), owner, bound, true});
        return lastToken_;
    }
    void compactIfIdle() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    }

    std::deque<Entry> entries_;
    SubscriptionToken lastToken_ = 0;
    int depth_ = 0;
};

}  // namespace vt
