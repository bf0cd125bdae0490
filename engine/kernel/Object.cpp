#include "engine/kernel/Object.h"

#include <new>

namespace Engine {

/// One heap block, or one cut from a chunk (itself such a block), that hands out its bytes front to back, and
/// goes back to the heap (or lets go of its chunk) once the scope that opened it has closed and all it handed
/// out has come back.
class alignas(16) ObjectBlock {
public:
    static constexpr std::size_t kAlign = 16;
    static std::size_t RoundUp(std::size_t bytes) { return (bytes + kAlign - 1) & ~(kAlign - 1); }
    /// The bytes a block of `bytes` takes in a chunk.
    static std::size_t Footprint(std::size_t bytes) { return sizeof(ObjectBlock) + RoundUp(bytes); }

    static ObjectBlock* Open(std::size_t bytes) {
        bytes = RoundUp(bytes);
        return new (::operator new(sizeof(ObjectBlock) + bytes)) ObjectBlock(bytes, nullptr);
    }
    /// A block of `bytes` cut from `chunk`, which must have room for its footprint; it holds the chunk.
    static ObjectBlock* CutFrom(ObjectBlock& chunk, std::size_t bytes) {
        bytes = RoundUp(bytes);
        return new (chunk.Take(sizeof(ObjectBlock) + bytes)) ObjectBlock(bytes, &chunk);
    }
    std::size_t room() const { return m_capacity - m_used; }
    /// `bytes` (rounded up to the alignment) from the block, or null when they do not fit.
    void* Take(std::size_t bytes) {
        bytes = RoundUp(bytes);
        if (room() < bytes) return nullptr;
        void* memory = reinterpret_cast<std::byte*>(this + 1) + m_used;
        m_used += bytes;
        ++m_holds;
        return memory;
    }
    void Drop() {
        if (--m_holds > 0) return;
        ObjectBlock* chunk = m_chunk;
        this->~ObjectBlock();
        if (chunk != nullptr) chunk->Drop();
        else ::operator delete(this);
    }

private:
    ObjectBlock(std::size_t capacity, ObjectBlock* chunk) : m_capacity(capacity), m_chunk(chunk) {}
    std::size_t m_capacity;
    std::size_t m_used = 0;
    std::size_t m_holds = 1;  // the opening scope's
    ObjectBlock* m_chunk;     // the chunk this block was cut from, or null
};

namespace {
uint64_t g_nextId = 0;
thread_local ObjectBlock* t_openBlock = nullptr;
thread_local ObjectArenaScope* t_openArena = nullptr;

/// What an object made with new carries in front of it: its block (null: its own heap block) and its size.
struct alignas(16) Header {
    ObjectBlock* block;
    std::size_t bytes;
};

}  // namespace

void* AllocateObjectMemory(std::size_t size) {
    const std::size_t bytes = Object::BlockBytes(size);
    ObjectBlock* block = t_openBlock;
    void* memory = block != nullptr ? block->Take(bytes) : nullptr;
    if (memory == nullptr) {
        memory = ::operator new(bytes);
        block = nullptr;
    }
    return new (memory) Header{block, bytes} + 1;
}

void FreeObjectMemory(void* memory) noexcept {
    if (memory == nullptr) return;
    Header* header = static_cast<Header*>(memory) - 1;
    if (header->block != nullptr) header->block->Drop();
    else ::operator delete(header);
}

void* Object::operator new(std::size_t size) { return AllocateObjectMemory(size); }
void Object::operator delete(void* memory) noexcept { FreeObjectMemory(memory); }

std::size_t Object::BlockBytes(std::size_t size) { return sizeof(Header) + ObjectBlock::RoundUp(size); }

std::size_t Object::HeapBytes(const Object& object) {
    return (static_cast<const Header*>(dynamic_cast<const void*>(&object)) - 1)->bytes;
}

ObjectBlockScope::ObjectBlockScope(std::size_t bytes) : m_block(ObjectArenaScope::OpenBlock(bytes)), m_outer(t_openBlock) {
    t_openBlock = m_block;
}

ObjectBlockScope::~ObjectBlockScope() {
    t_openBlock = m_outer;
    m_block->Drop();
}

ObjectArenaScope::ObjectArenaScope(std::size_t chunkBytes) : m_chunkBytes(chunkBytes), m_outer(t_openArena) {
    t_openArena = this;
}

ObjectArenaScope::~ObjectArenaScope() {
    t_openArena = m_outer;
    if (m_chunk != nullptr) m_chunk->Drop();
}

ObjectBlock* ObjectArenaScope::OpenBlock(std::size_t bytes) {
    return t_openArena != nullptr ? t_openArena->Cut(bytes) : ObjectBlock::Open(bytes);
}

ObjectBlock* ObjectArenaScope::Cut(std::size_t bytes) {
    const std::size_t footprint = ObjectBlock::Footprint(bytes);
    if (4 * footprint > m_chunkBytes) return ObjectBlock::Open(bytes);
    if (m_chunk == nullptr || m_chunk->room() < footprint) {
        // The chunk so far lives on while blocks cut from it do.
        if (m_chunk != nullptr) m_chunk->Drop();
        m_chunk = ObjectBlock::Open(m_chunkBytes);
    }
    return ObjectBlock::CutFrom(*m_chunk, bytes);
}

Object::Object() : m_id(++g_nextId) {}
Object::Object(std::string name) : m_name(std::move(name)), m_id(++g_nextId) {}
Object::~Object() { MarkDead(); }
Object::Object(const Object& other) : m_name(other.m_name), m_id(++g_nextId) {}
Object& Object::operator=(const Object& other) {
    m_name = other.m_name;
    return *this;
}

}  // namespace Engine
