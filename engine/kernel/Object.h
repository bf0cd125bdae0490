#pragma once
// Base of scene objects and components: a name, an id and a liveness token that weak links read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class ObjectBlock;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object& other);             // a copy gets a fresh id and token
    Object& operator=(const Object& other);  // keeps this object's id and token

    /// Objects made with new carry a small header: where they came from and their size. Those made while an
    /// `ObjectBlockScope` is open share its block, which goes back to the heap with the last of them.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;
    /// The bytes `object` took with its header (it must have been made with new).
    static std::size_t HeapBytes(const Object& object);
    /// The bytes `size` bytes taken with `AllocateObjectMemory` occupy in a block.
    static std::size_t BlockBytes(std::size_t size);

    const std::string& name() const { return m_name; }
    void setName(std::string name) {
        m_name = std::move(name);
        OnRenamed();
    }
    uint64_t GetInstanceID() const { return m_id; }
    /// False once the object has been destroyed (a Destroy takes effect at the end of the frame).
    bool IsAlive() const { return m_alive != nullptr ? *m_alive : !m_dead; }

    /// The flag weak links read, true until the object is destroyed. Made on first use: most objects never
    /// get a weak link, and they make and free none.
    const std::shared_ptr<bool>& LifeToken() const {
        if (m_alive == nullptr) m_alive = std::make_shared<bool>(!m_dead);
        return m_alive;
    }

protected:
    /// An object named `name` from the start: no rename hook runs.
    explicit Object(std::string name);
    void MarkDead() {
        m_dead = true;
        if (m_alive != nullptr) *m_alive = false;
    }
    /// Called after every change of the name.
    virtual void OnRenamed() {}

private:
    std::string m_name;
    uint64_t m_id : 63;
    uint64_t m_dead : 1 = false;
    mutable std::shared_ptr<bool> m_alive;  // null until a weak link asks for it
};

/// Memory as objects get it (from the open block, if any) and its release; for what lives with objects.
void* AllocateObjectMemory(std::size_t size);
void FreeObjectMemory(void* memory) noexcept;

/// An allocator for the containers of objects (their components and children), so a copied tree's
/// containers share its block too.
template <typename T>
struct ObjectAllocator {
    using value_type = T;
    ObjectAllocator() = default;
    template <typename U>
    ObjectAllocator(const ObjectAllocator<U>&) {}  // NOLINT
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateObjectMemory(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t) noexcept { FreeObjectMemory(memory); }
    template <typename U>
    bool operator==(const ObjectAllocator<U>&) const { return true; }
};

/// While open, the objects made on this thread come from one heap block of about `bytes` (what does not fit
/// takes the heap as usual): a copied tree of objects takes one block instead of one per object and
/// component. Scopes nest; objects in a block are freed one by one as before, and the block itself goes back
/// once nothing in it is left.
/// Objects and their links belong to one thread.
class ObjectBlockScope {
public:
    explicit ObjectBlockScope(std::size_t bytes);
    ~ObjectBlockScope();
    ObjectBlockScope(const ObjectBlockScope&) = delete;
    ObjectBlockScope& operator=(const ObjectBlockScope&) = delete;

private:
    ObjectBlock* m_block;
    ObjectBlock* m_outer;
};

/// While open, the blocks that copied trees take on this thread are cut one after another from shared
/// chunks of `chunkBytes` instead of a heap block each (a block larger than a quarter chunk still takes its
/// own): for many copies made together that live on together, such as a level's views. A chunk goes back to
/// the heap once the scope has moved past it and nothing cut from it is left. Scopes nest; the innermost serves.
class ObjectArenaScope {
public:
    explicit ObjectArenaScope(std::size_t chunkBytes);
    ~ObjectArenaScope();
    ObjectArenaScope(const ObjectArenaScope&) = delete;
    ObjectArenaScope& operator=(const ObjectArenaScope&) = delete;

    /// A block of about `bytes` for a copied tree: cut from the open arena's chunk, or from the heap.
    static ObjectBlock* OpenBlock(std::size_t bytes);

private:
    ObjectBlock* Cut(std::size_t bytes);

    std::size_t m_chunkBytes;
    ObjectBlock* m_chunk = nullptr;  // the chunk blocks are cut from now (null until the first)
    ObjectArenaScope* m_outer;
};

/// A non-owning link to an engine object that reads null once the object is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* object) : m_ptr(object), m_alive(object ? object->LifeToken() : nullptr) {}  // NOLINT
    template <typename U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

    T* get() const { return (m_alive && *m_alive) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { m_ptr = nullptr; m_alive.reset(); }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<bool> m_alive;
};

}  // namespace Engine
