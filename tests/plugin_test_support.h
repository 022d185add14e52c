/*
 * Sets up each plug-in test from a known start. PluginFixture's SetUp empties the plugins folder,
 * resets the shared plug-in list and the yield hook, and fills the global start-up info from the
 * live system, asserting that each of those values is non-empty. A test then writes plug-in files
 * with WritePlugin, looks up the rows loaded from them with FindRow, filters log rows with
 * RowsWithTask, and seeds or probes registry strings. TearDown clears the yield hook again, so a
 * hook one test installs does not carry into the next.
 */
#pragma once
// Shared by the plug-in tests: an empty plugins folder, a clean run state, the start-up paths, and small
// helpers for plug-in files, registry traces and files.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <string>
#include <vector>

#include "core/CleaningLog.h"
#include "support/TestRun.h"
#include "core/RunState.h"
#include "core/StartupInfo.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "plugins/Plugins.h"
#include "registry/Registry.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

namespace vt {

// The buffer starts zeroed, so if the shell call fails the result is an empty string, which SetUp
// then rejects.
inline std::string KnownFolder(int csidl) {
    wchar_t buf[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf);
    return vl::Narrow(buf);
}

inline std::string WindowsDir() {
    wchar_t buf[MAX_PATH] = {};
    GetWindowsDirectoryW(buf, MAX_PATH);
    return vl::Narrow(buf);
}

inline std::string UserName() {
    wchar_t buf[256] = {};
    DWORD n = 256;
    GetUserNameW(buf, &n);
    return vl::Narrow(buf);
}

inline void MakeFolders(const std::string& path) { SHCreateDirectoryExW(nullptr, vl::Widen(path).c_str(), nullptr); }

// Parent folders are made from everything before the last backslash. The ASSERT returns only from
// this helper, so the calling test keeps running after a failed write.
inline void WriteText(const std::string& path, const std::string& text) {
    size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos) MakeFolders(path.substr(0, slash));
    ASSERT_TRUE(WriteFileBytes(path, text)) << path;
}

// Every *.eep in the plugins folder, removed.
inline void EmptyPluginsFolder() {
    // The search pattern is "*", so every file goes, whatever its extension, while subfolders and
    // their contents stay. The folder is created first, and a folder that cannot be listed ends
    // the function quietly.
    std::string folder = vl::PluginsFolder();
    CreateDirectoryW(vl::Widen(folder).c_str(), nullptr);
    WIN32_FIND_DATAW f;
    HANDLE h = FindFirstFileW(vl::Widen(folder + "\\*").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring p = vl::Widen(folder) + L"\\" + f.cFileName;
        // A read-only file would refuse DeleteFileW, so its attributes are reset first.
        SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(p.c_str());
    } while (FindNextFileW(h, &f));
    FindClose(h);
}

// A plug-in file: "[Info]" and the lines, CR LF ended, in the system code page.
inline void WritePlugin(const std::string& name, const std::vector<std::string>& lines) {
    // Every file opens with the [Info] header, so the given lines become that section's entries
    // unless one of them starts another section.
    std::string text = "[Info]\r\n";
    for (const auto& l : lines) text += l + "\r\n";
    WriteText(vl::PluginFilePath(name), vl::ToAcp(text));
}

// The pointer aims into the list's own rows, so it holds only until the list is reset or reloaded.
// It is null when no name matches exactly, case included.
inline const vl::PluginRow* FindRow(const std::string& name) {
    for (const auto& r : vl::ThePluginList().Rows())
        if (r.name == name) return &r;
    return nullptr;
}

inline std::vector<vl::LogRow> RowsWithTask(const vl::CleaningLog& log, const std::string& task) {
    std::vector<vl::LogRow> out;
    for (const auto& r : log.Rows())
        if (r.task == task) out.push_back(r);
    return out;
}

inline bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

inline void SetString(HKEY root, const std::string& key, const std::string& name, const std::string& value = "x") {
    ASSERT_TRUE(vl::SetValue(root, key, name, value, REG_SZ).Ok()) << key << "," << name;
}

inline bool HasValue(HKEY root, const std::string& key, const std::string& name) {
    return vl::ReadStringValue(root, key, name).has_value();
}

class PluginFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EmptyPluginsFolder();
        vl::ThePluginList().Reset({});
        vl::SetYieldHook(nullptr);
        vl::StartupInfo& info = vl::TheStartupInfo();
        info.localAppData = KnownFolder(CSIDL_LOCAL_APPDATA);
        info.windowsFolder = WindowsDir();
        info.userName = UserName();
        ASSERT_FALSE(info.localAppData.empty());
        ASSERT_FALSE(info.windowsFolder.empty());
        ASSERT_FALSE(info.userName.empty());
    }
    void TearDown() override {
        vl::SetYieldHook(nullptr);
    }
    ScriptedDialogs prompts;
    // The run the plug-ins work for.
    TestRun run;
};

}  // namespace vt
