#include "engine/core/ComponentArena.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine::detail {

struct ComponentArena::Chunk {
    ComponentArena* arena;
    Chunk* prev;
    Chunk* next;
    void* free;       // given-back slots, each holding the next
    uint32_t live;    // slots in use
    uint32_t bumped;  // slots handed out from the never-used end
    bool linked;
};

namespace {
constexpr size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

void* AlignedBlock(size_t bytes) {
    void* block = std::aligned_alloc(ComponentArena::kChunkBytes, RoundUp(bytes, ComponentArena::kChunkBytes));
    if (!block) throw std::bad_alloc();
    return block;
}
}  // namespace

ComponentArena::ComponentArena(size_t size, size_t align) {
    // At least what a plain `new` promises, and room for the free-list link.
    align = std::max({align, size_t{__STDCPP_DEFAULT_NEW_ALIGNMENT__}, alignof(void*)});
    stride_ = RoundUp(std::max(size, sizeof(void*)), align);
    // Slots start on a cache line, so a small component spans as few lines as its size allows.
    first_ = RoundUp(sizeof(Chunk), std::max<size_t>(align, 64));
    ownBlocks_ = stride_ > kChunkBytes / 4;
    capacity_ = ownBlocks_ ? 1 : static_cast<uint32_t>((kChunkBytes - first_) / stride_);
}

ComponentArena::Chunk* ComponentArena::AddChunk() {
    auto* c = static_cast<Chunk*>(AlignedBlock(kChunkBytes));
    *c = Chunk{this, nullptr, nullptr, nullptr, 0, 0, false};
    ++chunks_;
    ++emptyChunks_;
    Link(c);
    return c;
}

void ComponentArena::Link(Chunk* c) {
    c->prev = nullptr;
    c->next = room_;
    if (room_) room_->prev = c;
    room_ = c;
    c->linked = true;
}

void ComponentArena::Unlink(Chunk* c) {
    if (c->prev)
        c->prev->next = c->next;
    else
        room_ = c->next;
    if (c->next) c->next->prev = c->prev;
    c->linked = false;
}

void* ComponentArena::Take() {
    if (ownBlocks_) {
        auto* c = static_cast<Chunk*>(AlignedBlock(first_ + stride_));
        *c = Chunk{this, nullptr, nullptr, nullptr, 1, 1, false};
        ++live_;
        return reinterpret_cast<std::byte*>(c) + first_;
    }
    Chunk* c = room_ ? room_ : AddChunk();
    void* slot;
    if (c->free) {
        slot = c->free;
        c->free = *static_cast<void**>(slot);
    } else {
        slot = reinterpret_cast<std::byte*>(c) + first_ + stride_ * c->bumped++;
    }
    if (c->live++ == 0) --emptyChunks_;
    if (c->live == capacity_) Unlink(c);
    ++live_;
    return slot;
}

void ComponentArena::Give(void* slot) {
    if (!slot) return;
    auto* c = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(slot) & ~uintptr_t{kChunkBytes - 1});
    ComponentArena* a = c->arena;
    --a->live_;
    if (a->ownBlocks_) {
        std::free(c);
        return;
    }
    *static_cast<void**>(slot) = c->free;
    c->free = slot;
    if (!c->linked) a->Link(c);
    if (--c->live > 0) return;
    // Empty: taken from the start again, so new components lie in order; one empty chunk is kept for the
    // next burst, further ones go back to the system.
    if (a->emptyChunks_ > 0) {
        a->Unlink(c);
        --a->chunks_;
        std::free(c);
        return;
    }
    c->free = nullptr;
    c->bumped = 0;
    ++a->emptyChunks_;
}

ComponentArena& ArenaOfSize(size_t size, size_t align) {
    if (align > ComponentArena::kChunkBytes / 4) {
        Log::Error("A component aligned to {} bytes cannot be allocated", align);
        std::abort();
    }
    static auto& arenas = *new std::unordered_map<uint64_t, ComponentArena*>();
    auto& arena = arenas[(static_cast<uint64_t>(size) << 16) | align];
    if (!arena) arena = new ComponentArena(size, align);
    return *arena;
}

}  // namespace engine::detail
