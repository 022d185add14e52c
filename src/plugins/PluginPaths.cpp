#include "plugins/PluginPaths.h"

#include <windows.h>

#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vl {

namespace {

std::string UpperText(const std::string& text) {
    std::wstring w = Widen(text);
    if (!w.empty()) CharUpperBuffW(w.data(), static_cast<DWORD>(w.size()));
    return Narrow(w);
}

// Replaces every token in text; the inserted values are not searched again.
std::string ReplaceAll(const std::string& text, const std::string& token, const std::string& value) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(token, from)) != std::string::npos; from = at + token.size())
        out.append(text, from, at - from).append(value);
    return out.append(text, from);
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool OnlyWildcards(const std::string& s) { return s.find_first_not_of("*?. ") == std::string::npos; }

std::vector<std::string> SplitComponents(const std::string& s) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= s.size()) {
        size_t at = s.find('\\', from);
        if (at == std::string::npos) at = s.size();
        parts.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    return parts;
}

PluginPath Problem(const char* key) {
    PluginPath p;
    p.problem = key;
    return p;
}

}  // namespace

PluginPath CheckPluginFilePath(const std::string& input) {
    std::string path = input;
    for (char& c : path)
        if (c == '/') c = '\\';
    if (Trim(path).empty()) return Problem("KESH_PSkipPath");

    // The root the path starts from; anything not anchored to a drive or a share would resolve against
    // the current folder.
    std::string root, rest;
    size_t rootParts = 0;  // leading components of rest that belong to the root (server and share)
    std::string p = path;
    std::string prefix;
    if (p.rfind("\\\\?\\UNC\\", 0) == 0) {
        prefix = "\\\\?\\UNC\\";
        rest = p.substr(prefix.size());
        rootParts = 2;
    } else if (p.rfind("\\\\?\\", 0) == 0) {
        prefix = "\\\\?\\";
        p = p.substr(4);
    }
    if (rootParts == 0) {
        if (p.size() >= 3 && IsDriveLetter(p[0]) && p[1] == ':' && p[2] == '\\') {
            prefix += p.substr(0, 3);
            rest = p.substr(3);
        } else if (prefix.empty() && p.rfind("\\\\", 0) == 0 && p.rfind("\\\\.\\", 0) != 0) {
            prefix = "\\\\";
            rest = p.substr(2);
            rootParts = 2;
        } else {
            return Problem("KESH_PSkipPath");
        }
    }

    bool namesFolder = !rest.empty() && rest.back() == '\\';
    std::vector<std::string> parts;
    size_t index = 0;
    for (const std::string& part : SplitComponents(rest)) {
        if (index++ < rootParts) {
            if (Trim(part).empty() || OnlyWildcards(part)) return Problem("KESH_PSkipPath");
            root += part + "\\";
            continue;
        }
        if (part.empty()) continue;  // a doubled backslash
        if (part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return Problem("KESH_PSkipDrive");
            parts.pop_back();
            continue;
        }
        // "...", ". " and the like are trimmed away by the system in ways that may name the folder above.
        if (IsDotsAndBlanksPart(part)) return Problem("KESH_PSkipDots");
        parts.push_back(part);
    }
    if (index < rootParts) return Problem("KESH_PSkipPath");
    if (parts.empty()) return Problem("KESH_PSkipDrive");
    if (namesFolder) return Problem("KESH_PSkipDir");
    if (parts.size() == 1 && OnlyWildcards(parts.back())) return Problem("KESH_PSkipDrive");

    PluginPath out;
    out.path = prefix + root;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.path += '\\';
        out.path += parts[i];
    }
    return out;
}

PluginPath ExpandPluginFileEntry(const std::string& entry, const std::string& appData, const std::string& userName,
                                 const std::string& windowsFolder) {
    struct Placeholder {
        const char* token;
        const std::string& value;
    };
    const Placeholder placeholders[] = {{"%APPDATA%", appData}, {"%USERNAME%", userName}, {"%WIN%", windowsFolder}};
    std::string text = entry;
    for (const Placeholder& ph : placeholders) {
        text = UpperText(text);
        if (text.find(ph.token) == std::string::npos) continue;
        // An empty value would turn "%WIN%\*" into "\*", the root of the current drive.
        if (Trim(ph.value).empty()) return Problem("KESH_PSkipVar");
        text = ReplaceAll(text, ph.token, ph.value);
    }
    return CheckPluginFilePath(text);
}

}  // namespace vl
