#pragma once
// List files: one entry per line in the system code page (the secure-deletion lists, the cookie keep list).
#include <string>
#include <vector>

namespace vl {

using TextList = std::vector<std::string>;

void LoadListFile(TextList& list, const std::string& path);
void SaveListFile(const TextList& list, const std::string& path);
// A trimmed, case-insensitive whole-text match.
bool ListContains(const TextList& list, const std::string& text);

}  // namespace vl
