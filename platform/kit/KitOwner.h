// The kit's owning pointer: setting it deletes the object it held, and
// reading it while it is empty ends the program.
#pragma once
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void KitOwnerEmpty() {
    std::fflush(stdout);
    std::fputs("KitOwner: an empty pointer was read\n", stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

template <class T>
class KitOwner {
public:
    KitOwner() = default;
    explicit KitOwner(T* Object) : m_Object(Object) {}
    ~KitOwner() { Set(nullptr); }
    KitOwner(const KitOwner&) = delete;
    KitOwner& operator=(const KitOwner&) = delete;

    // The old object is deleted after the pointer already holds the new
    // one, so nothing reaches it while it dies.
    void Set(T* Object) {
        T* Old = m_Object;
        m_Object = Object;
        if (Old != Object) delete Old;
    }
    KitOwner& operator=(T* Object) {
        Set(Object);
        return *this;
    }

    T& operator*() const { return Get(); }
    T* operator->() const { return &Get(); }
    T& Get() const {
        if (!m_Object) KitOwnerEmpty();
        return *m_Object;
    }
    // Null when empty; never fatal.
    T* Peek() const { return m_Object; }
    bool IsEmpty() const { return m_Object == nullptr; }

private:
    T* m_Object = nullptr;
};
