#pragma once
// Secure deletion: overwrite in place by the deletion level's pass count, then delete.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vl {

struct Cleaning;

// Each works for the run it is given: its deletion level, its log, its stop test and its removal sink.
void SecureDeleteFile(const Cleaning& run, const std::string& path);
void EraseFolderTree(const Cleaning& run, const std::string& folder, bool removeItself, bool removeSubfolders);
void ErasePattern(const Cleaning& run, const std::string& pattern);
void FindFilesNamed(const Cleaning& run, const std::string& folder, const std::string& name,
                    std::vector<std::string>& found);

// The pieces of a pass, open for tests.
namespace erase {

inline constexpr size_t kBlock = 1024;
// Bytes handed to the system per write call: a multiple of two blocks, so every chunk starts with block A.
inline constexpr size_t kChunk = 4u << 20;

// A fill character: the last character of (days + seconds - random) written with up to 15 significant digits.
char FillCharacter(double days, double secondsSinceMidnight, double random);
// Draws a pass's two fill characters from the clock and a freshly seeded generator.
void DrawFillCharacters(char& a, char& b);

// Writes one pass over `length` bytes through `write` (offset, data, size -> system error or 0): blocks
// A, B, A, ... then the remainder from block A. Yields once per chunk. Returns the first error or 0.
using PassWriter = std::function<unsigned long(uint64_t offset, const char* data, size_t size)>;
unsigned long WritePass(uint64_t length, char a, char b, const PassWriter& write);

// Called after each pass has been written and flushed (pass counts from 1), so tests can look at the file;
// a non-zero result is taken as the system error of that pass (a failing disk, which tests cannot make).
using PassObserver = std::function<unsigned long(int pass, char a, char b)>;
void SetPassObserver(PassObserver observer);

}  // namespace erase

}  // namespace vl
