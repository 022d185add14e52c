// Internet Explorer traces kept in the registry (typed addresses, saved forms, autocomplete data) and
// the closing of the running browsers before their profiles are cleaned.
#include "browsers/IEAutoComplete.h"

#include <windows.h>

#include <string>
#include <vector>

#include "browsers/InternetExplorer.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/StartupInfo.h"
#include "platform/AppPaths.h"
#include "platform/Processes.h"
#include "platform/Text.h"
#include "registry/Registry.h"

namespace vl {

namespace {

constexpr const char* kTypedUrlsKey = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
constexpr const char* kIntelliFormsKey = "Software\\Microsoft\\Internet Explorer\\IntelliForms";
constexpr const char* kProtectedStorageKey =
    "SOFTWARE\\Microsoft\\Protected Storage System Provider\\"
    "%s%\\Data\\e161255a-37c3-11d2-bcaa-00c04fd929db\\"
    "e161255a-37c3-11d2-bcaa-00c04fd929db";

// The row of a registry cleaner: "<object> cleared" with the time when nothing of it failed, or the object alone
// with "Aborted" when the run was stopped.
void AddRegistryCleanerRow(const Cleaning& run, const ItemRows& item, const char* objectKey) {
    if (run.Stopping())
        run.log.Add(LangText(objectKey), LangText("KESH_Stat2"));
    else
        item.CloseCleared(LangText(objectKey));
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

void ClearTypedUrls(const Cleaning& run) {
    // A stopped run deletes nothing more.
    const ItemRows item(run);
    if (run.Stopping()) {
        AddRegistryCleanerRow(run, item, "KESH_Obj3");
        return;
    }
    ClearIEHistory(run, true);
    // The key tree's deletion takes whatever the value loop left, and the key itself.
    EmptyAndDeleteKey(run.removals, HKEY_CURRENT_USER, kTypedUrlsKey);
    AddRegistryCleanerRow(run, item, "KESH_Obj3");
}

void ClearIntelliForms(const Cleaning& run) {
    if (run.Stopping()) return;
    const ItemRows item(run);
    AddRegistryFailureRow(run.log, DeleteKeyTree(run.removals, HKEY_CURRENT_USER, kIntelliFormsKey));
    AddRegistryCleanerRow(run, item, "KESH_Obj25");
}

void ClearIEAutoComplete(const Cleaning& run) {
    if (run.Stopping()) return;
    const ItemRows item(run);
    AddRegistryFailureRow(run.log,
                          DeleteAllSubkeys(run.removals, HKEY_LOCAL_MACHINE, ProtectedStorageAutoCompleteKey()));
    // The companion clears what the protected storage keeps per user; it runs on its own. One that does not
    // start (missing, refused) has cleared nothing, and its row says so.
    const std::string folder = ExeFolder();
    const std::string companion = JoinPath(folder, "iea.exe");
    // Its row names what it clears, not the program file and its argument.
    if (unsigned long e = run.removals.Remove(RemovalKind::Program, LangText("KESH_Obj23"), 0, [&]() -> unsigned long {
            if (StartProgramHidden(companion, "1", folder)) return 0;
            const DWORD error = GetLastError();
            return error ? error : ERROR_FILE_NOT_FOUND;
        }))
        run.log.AddFailure(companion, SystemErrorText(e));
    AddRegistryCleanerRow(run, item, "KESH_Obj23");
}

}  // namespace vl
