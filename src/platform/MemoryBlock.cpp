#include "platform/MemoryBlock.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/Text.h"

namespace vl {

void MemoryBlock::Allocate(size_t size) {
    if (size == 0) return ReleaseMemory();
    // A walk takes thousands of small blocks in a row. The pages held (locked once) serve the next block when it
    // fits: the previous content is wiped, so the block starts zero-filled as fresh pages would, and no
    // allocation and no lock is paid per entry. The block itself still has exactly the size asked.
    if (address_ && size <= capacity_) {
        SecureZeroMemory(address_, size_);
        size_ = size;
        return;
    }
    ReleaseMemory();
    // VirtualAlloc hands out zero-filled pages.
    address_ = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!address_) return;
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const size_t page = system.dwPageSize ? system.dwPageSize : 4096;
    capacity_ = (size + page - 1) / page * page;
    size_ = size;
    // Keeps the entry (cookie names, file paths) out of the page file; a refused lock is harmless.
    locked_ = VirtualLock(address_, capacity_) != FALSE;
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
    SecureZeroMemory(address_, size_);
    if (locked_) VirtualUnlock(address_, capacity_);
    VirtualFree(address_, 0, MEM_RELEASE);
    address_ = nullptr;
    size_ = 0;
    capacity_ = 0;
    locked_ = false;
}

}  // namespace vl
