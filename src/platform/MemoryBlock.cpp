#include "platform/MemoryBlock.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/Text.h"

namespace vl {

void MemoryBlock::Allocate(size_t size) {
    ReleaseMemory();
    if (size == 0) return;
    // VirtualAlloc hands out zero-filled pages.
    address_ = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!address_) return;
    size_ = size;
    // Keeps the entry (cookie names, file paths) out of the page file; a refused lock is harmless.
    locked_ = VirtualLock(address_, size_) != FALSE;
}

void MemoryBlock::ReadFrom(void* destination, size_t length) const {
    if (!address_ || !destination || length > size_) return;
    std::memcpy(destination, address_, length);
}

void MemoryBlock::WriteTo(const void* source, size_t length) {
    if (!address_ || !source || length > size_) return;
    std::memcpy(address_, source, length);
}

std::string MemoryBlock::ExtractString(const wchar_t* address, size_t maxBytes) const {
    if (!address_ || !address) return {};
    auto begin = reinterpret_cast<uintptr_t>(address_);
    auto at = reinterpret_cast<uintptr_t>(address);
    if (at < begin || at >= begin + size_) return {};
    size_t room = begin + size_ - at;
    if (maxBytes < room) room = maxBytes;
    size_t maxChars = room / sizeof(wchar_t);
    size_t n = 0;
    while (n < maxChars && address[n] != L'\0') ++n;
    return Narrow(std::wstring_view(address, n));
}

void MemoryBlock::ReleaseMemory() {
    if (!address_) return;
    if (locked_) VirtualUnlock(address_, size_);
    VirtualFree(address_, 0, MEM_RELEASE);
    address_ = nullptr;
    size_ = 0;
    locked_ = false;
}

}  // namespace vl
