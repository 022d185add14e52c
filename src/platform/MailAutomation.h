#pragma once
// Outlook's default Deleted Items folder, reached through late-bound automation ("Outlook.Application"
// and IDispatch), so the program neither links to nor needs Outlook's type library.
#include <windows.h>
#include <oaidl.h>

#include <functional>

#include "platform/Handles.h"

namespace vl {

class OutlookDeletedItems {
public:
    OutlookDeletedItems();
    ~OutlookDeletedItems();
    OutlookDeletedItems(const OutlookDeletedItems&) = delete;
    OutlookDeletedItems& operator=(const OutlookDeletedItems&) = delete;

    // Creates the application object and walks to GetNamespace("MAPI").GetDefaultFolder(3).Items.
    [[nodiscard]] HRESULT Open();
    [[nodiscard]] HRESULT Count(long& count);
    // Items.Remove(1): the collection closes up behind the removed item.
    [[nodiscard]] HRESULT RemoveFirst();
    // Releases the collection, the folder and the namespace, then asks the application to quit.
    [[nodiscard]] HRESULT Quit();

private:
    ComScope com_;
    ComPtr<IDispatch> app_, ns_, folder_, items_;
};

// Creates the "Outlook.Application" object. Tests replace it (the test machine has no Outlook);
// an empty function restores the real one.
using MailAppFactory = std::function<HRESULT(IDispatch** app)>;
void SetMailAppFactory(MailAppFactory factory);

// One late-bound call: `name` with `args` in their natural order; `result` may be null.
[[nodiscard]] HRESULT InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, VARIANT* args, UINT argCount,
                                   VARIANT* result);

}  // namespace vl
