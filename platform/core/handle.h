#pragma once
// Generation-checked handles. Every scene object and component is an EngineObject with a slot in
// one process-wide table; a Ref<T> holds the slot index and the generation it was made for, so it
// reads as empty once its target is destroyed and never dangles.
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace vt {

class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    // Scene objects and components come from per-size slabs, so those made one after another
    // lie one after another and the frame's walks over them read memory in order.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t /*size*/, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }

    uint32_t slotIndex() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

namespace handles {
// The live object in a slot, or nullptr when the generation no longer matches.
EngineObject* resolve(uint32_t slot, uint32_t generation);
// Slots in use, for tests and leak checks.
std::size_t liveCount();
}  // namespace handles

// Thrown when code uses an empty handle where content promised a target. The engine catches it
// around every hook and scheduled call, logs it with the object and hook, and goes on.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->slotIndex();
            generation_ = target->generation();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : slot_(other.slotRaw()), generation_(other.generationRaw()) {}

    // The target, or nullptr once it is gone.
    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(handles::resolve(slot_, generation_));
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        T* t = get();
        if (!t) throw MissingReference(std::string("empty reference to ") + typeid(T).name());
        return *t;
    }
    void reset() { slot_ = 0, generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    uint32_t slotRaw() const { return slot_; }
    uint32_t generationRaw() const { return generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace vt
