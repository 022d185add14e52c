#pragma once
// One block of committed, locked memory of exactly the size asked for. The URL-cache walk receives each entry
// in a zero-filled block sized by the size probe, so no entry is truncated and no entry outlives its block: the
// next block wipes it, releasing wipes it.
#include <cstddef>
#include <string>

namespace vl {

class MemoryBlock {
public:
    MemoryBlock() = default;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;
    ~MemoryBlock() { ReleaseMemory(); }

    // Gives up the block held (its content wiped), then holds a zero-filled block of exactly `size` bytes (none
    // for 0), on the pages already held when it fits in them.
    void Allocate(size_t size);
    // Start of the block; nullptr when none is held.
    void* Handle() const { return address_; }
    size_t Size() const { return size_; }
    // Copies `length` bytes from the start of the block to `destination`; nothing when the block is
    // shorter or either side is null.
    void ReadFrom(void* destination, size_t length) const;
    // Copies `length` bytes from `source` to the start of the block, with the same check.
    void WriteTo(const void* source, size_t length);
    // The NUL-ended UTF-16 string at `address` as UTF-8, when it lies inside the block; it is cut at
    // its NUL, at `maxBytes` and at the end of the block. "" for any other address.
    std::string ExtractString(const wchar_t* address, size_t maxBytes) const;
    void ReleaseMemory();

private:
    void* address_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;  // the whole pages held, locked together
    bool locked_ = false;
};

}  // namespace vl
