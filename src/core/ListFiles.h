#pragma once
// List files: one entry per line in the system code page (the secure-deletion lists, the cookie keep list).
#include <string>
#include <unordered_set>
#include <vector>

namespace vl {

using TextList = std::vector<std::string>;

enum class ListRead { Loaded, Missing, Unreadable };

// Fills the list from the file (a missing file gives an empty list). A file written with a UTF-8 or
// UTF-16 byte-order mark (a text editor's choice) is read in that encoding, any other in the code page.
// A file that exists but cannot be read (sharing violation, access denied) leaves the list empty, adds a
// row, and is remembered: saving the list then leaves that file alone until a later read succeeds.
ListRead LoadListFile(TextList& list, const std::string& path);
// Writes the list in the code page, one CR LF-ended line per entry (UTF-8 with a byte-order mark only when
// the code page cannot hold an entry, even by its 8.3 path, or the bytes would begin like a byte-order
// mark); false when nothing was written (the write failed, or the file's last read failed and writing
// would lose the entries it holds).
bool SaveListFile(const TextList& list, const std::string& path);
bool ListFileReadFailed(const std::string& path);
// A trimmed, case-insensitive whole-text match.
bool ListContains(const TextList& list, const std::string& text);

// The same match through a set, for a list looked up many times over (one lookup per cookie, per listed
// host): ListContains walks the whole list each time. The list itself keeps its entries and order.
class ListIndex {
public:
    ListIndex() = default;
    explicit ListIndex(const TextList& list);
    void Add(const std::string& entry);
    bool Contains(const std::string& text) const;

private:
    std::unordered_set<std::string> keys_;
};

}  // namespace vl
