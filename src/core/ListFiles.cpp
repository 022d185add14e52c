#include "core/ListFiles.h"

#include <windows.h>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vl {

namespace {

// An entry in the system code page. A name the code page cannot spell is stored by its 8.3 path, which
// it can, rather than as question marks that name nothing.
std::string ToStoredLine(const std::string& entry) {
    auto spellable = [](const std::wstring& w) {
        BOOL lossy = FALSE;
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                            &lossy);
        return !lossy;
    };
    std::wstring w = Widen(entry);
    if (!spellable(w)) {
        if (auto full = ResolveFullPath(entry)) {
            std::wstring shortPath = ShortPathOf(ExtendedPath(*full));
            if (w.back() == L'\\' && (shortPath.empty() || shortPath.back() != L'\\')) shortPath += L'\\';
            if (spellable(shortPath)) w = shortPath;
        }
    }
    return ToAcp(Narrow(w));
}

}  // namespace

void LoadListFile(TextList& list, const std::string& path) {
    list.clear();
    auto bytes = ReadWholeFile(path);
    if (!bytes) return;
    // Lines end in CR LF; a lone CR or LF (a list edited elsewhere) ends one too. Empty lines name nothing.
    const std::string& text = *bytes;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) list.push_back(FromAcp(std::string_view(text).substr(start, end - start)));
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

void SaveListFile(const TextList& list, const std::string& path) {
    std::string text;
    for (const std::string& entry : list) text += ToStoredLine(entry) + "\r\n";
    (void)WriteWholeFile(path, text);
}

bool ListContains(const TextList& list, const std::string& text) {
    const std::string wanted = Trim(text);
    for (const std::string& entry : list)
        if (EqualsNoCase(Trim(entry), wanted)) return true;
    return false;
}

}  // namespace vl
