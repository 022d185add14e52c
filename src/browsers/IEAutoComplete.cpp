// Internet Explorer traces kept in the registry (typed addresses, saved forms, autocomplete data) and
// the closing of the running browsers before their profiles are cleaned.
#include "browsers/IEAutoComplete.h"

#include <windows.h>

#include <string>
#include <vector>

#include "browsers/InternetExplorer.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/StartupInfo.h"
#include "platform/AppPaths.h"
#include "platform/Processes.h"
#include "registry/Registry.h"

namespace vl {

namespace {

constexpr const char* kTypedUrlsKey = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
constexpr const char* kIntelliFormsKey = "Software\\Microsoft\\Internet Explorer\\IntelliForms";
constexpr const char* kProtectedStorageKey =
    "SOFTWARE\\Microsoft\\Protected Storage System Provider\\"
    "%s%\\Data\\e161255a-37c3-11d2-bcaa-00c04fd929db\\"
    "e161255a-37c3-11d2-bcaa-00c04fd929db";

// The row of a registry cleaner: "<object> cleared" with the time, or the object alone with
// "Aborted" when the run was stopped.
void AddRegistryCleanerRow(const char* objectKey) {
    if (Run().Stopping())
        AddLogRow(LangText(objectKey), LangText("KESH_Stat2"));
    else
        AddDoneRow(LangText(objectKey) + LangText("KESH_Stat4"), TimeStamp());
}

std::string UserNameForPaths() {
    std::string name = TheStartupInfo().userName;
    if (name.empty()) name = CurrentUserName();
    if (name.empty()) name = LangText("KESH_Stat5");
    return name;
}

}  // namespace

std::string ProtectedStorageAutoCompleteKey() {
    std::string key = kProtectedStorageKey;
    size_t at = key.find("%s%");
    if (at != std::string::npos) key.replace(at, 3, UserNameForPaths());
    return key;
}

void ClearTypedUrls() {
    // A stopped run deletes nothing more.
    if (Run().Stopping()) {
        AddRegistryCleanerRow("KESH_Obj3");
        return;
    }
    ClearIEHistory(true);
    Run().keys += 1;
    DeleteAllValues(HKEY_CURRENT_USER, kTypedUrlsKey);
    // Takes whatever the value loop left, and the key itself.
    DeleteKeyTree(HKEY_CURRENT_USER, kTypedUrlsKey);
    AddRegistryCleanerRow("KESH_Obj3");
}

void ClearIntelliForms() {
    if (Run().Stopping()) return;
    Run().keys += 1;
    DeleteKeyTree(HKEY_CURRENT_USER, kIntelliFormsKey);
    AddRegistryCleanerRow("KESH_Obj25");
}

void ClearIEAutoComplete() {
    if (Run().Stopping()) return;
    Run().keys += 1;
    DeleteAllSubkeys(HKEY_LOCAL_MACHINE, ProtectedStorageAutoCompleteKey());
    // The companion clears what the protected storage keeps per user; it runs on its own, and a
    // missing companion changes nothing else.
    const std::string folder = ExeFolder();
    const std::string companion = JoinPath(folder, "iea.exe");
    (void)TheRemovals().RemoveIf(RemovalKind::Program, companion + " 1", 0,
                                 [&] { return StartProgramHidden(companion, "1", folder); });
    AddRegistryCleanerRow("KESH_Obj23");
}

}  // namespace vl
