// Component memory: the components of one class share chunks, in the order they were made, so the frame's
// walk over a phase list reads memory mostly in order. A component keeps its address for its whole life.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Off under AddressSanitizer: slots handed out again would hide a use after free from its per-allocation
// checks.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_COMPONENT_ARENAS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_COMPONENT_ARENAS 0
#endif
#endif
#ifndef ENGINE_COMPONENT_ARENAS
#define ENGINE_COMPONENT_ARENAS 1
#endif

namespace engine::detail {

// Slots of one size in chunks aligned to their size, so a slot finds its chunk (and the chunk its arena)
// from its address alone. A slot too big for a shared chunk gets a block of its own, found the same way.
// One thread, as the rest of the object model.
class ComponentArena {
public:
    static constexpr size_t kChunkBytes = 16384;

    ComponentArena(size_t size, size_t align);
    ComponentArena(const ComponentArena&) = delete;
    ComponentArena& operator=(const ComponentArena&) = delete;

    void* Take();
    // Any slot of any arena; nullptr does nothing.
    static void Give(void* slot);

    // For tests and benches: chunks held now, slots in use now.
    size_t Chunks() const { return chunks_; }
    size_t Live() const { return live_; }

private:
    struct Chunk;
    Chunk* AddChunk();
    void Link(Chunk* c);
    void Unlink(Chunk* c);

    size_t first_;   // offset of the first slot in a chunk
    size_t stride_;  // between slots
    uint32_t capacity_;
    bool ownBlocks_;         // one block per slot
    Chunk* room_ = nullptr;  // chunks with a free slot, the one to take from first
    size_t chunks_ = 0;
    size_t emptyChunks_ = 0;
    size_t live_ = 0;
};

// The arena of one class. Never destroyed: components freed from static destructors still find it.
template <class T>
ComponentArena& ArenaOf() {
    static_assert(alignof(T) <= ComponentArena::kChunkBytes / 4);
    static ComponentArena& arena = *new ComponentArena(sizeof(T), alignof(T));
    return arena;
}
// The arena of one size, for components made with a plain `new` (the class is not known there).
ComponentArena& ArenaOfSize(size_t size, size_t align);

// A new T: a component in its class's arena, anything else on the heap.
template <class T>
T* New() {
#if ENGINE_COMPONENT_ARENAS
    if constexpr (requires { T::kArenaAllocated; })
        return new (ArenaOf<T>()) T();
    else
#endif
        return new T();
}

}  // namespace engine::detail
