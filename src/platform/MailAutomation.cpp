#include "platform/MailAutomation.h"

#include <oleauto.h>

#include <algorithm>
#include <vector>

namespace vl {

namespace {

constexpr long kDeletedItemsFolder = 3;  // olFolderDeletedItems

HRESULT CreateOutlook(IDispatch** app) {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(L"Outlook.Application", &clsid);
    if (FAILED(hr)) return hr;
    return CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(app));
}

MailAppFactory& Factory() {
    static MailAppFactory factory;
    return factory;
}

// Takes the IDispatch out of a result VARIANT.
HRESULT TakeDispatch(VARIANT& v, ComPtr<IDispatch>& out) {
    HRESULT hr = S_OK;
    if (v.vt == VT_DISPATCH && v.pdispVal) {
        *out.put() = v.pdispVal;
        v.pdispVal->AddRef();
    } else {
        hr = DISP_E_TYPEMISMATCH;
    }
    VariantClear(&v);
    return hr;
}

}  // namespace

void SetMailAppFactory(MailAppFactory factory) { Factory() = std::move(factory); }

HRESULT InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, VARIANT* args, UINT argCount,
                     VARIANT* result) {
    if (!object) return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // DISPPARAMS carry their arguments last to first.
    std::vector<VARIANT> reversed(args, args + argCount);
    std::reverse(reversed.begin(), reversed.end());
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, argCount, 0};
    VARIANT ignored;
    VariantInit(&ignored);
    VARIANT* out = result ? result : &ignored;
    VariantInit(out);
    EXCEPINFO info = {};
    UINT badArg = 0;
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, out, &info, &badArg);
    if (info.bstrSource) SysFreeString(info.bstrSource);
    if (info.bstrDescription) SysFreeString(info.bstrDescription);
    if (info.bstrHelpFile) SysFreeString(info.bstrHelpFile);
    if (hr == DISP_E_EXCEPTION && info.scode) hr = info.scode;
    VariantClear(&ignored);
    return hr;
}

OutlookDeletedItems::OutlookDeletedItems() = default;
OutlookDeletedItems::~OutlookDeletedItems() {
    items_.reset();
    folder_.reset();
    ns_.reset();
    app_.reset();
}

HRESULT OutlookDeletedItems::Open() {
    HRESULT hr = Factory() ? Factory()(app_.put()) : CreateOutlook(app_.put());
    if (FAILED(hr)) return hr;
    if (!app_) return E_POINTER;

    VARIANT arg, res;
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(L"MAPI");
    hr = InvokeByName(app_.get(), L"GetNamespace", DISPATCH_METHOD, &arg, 1, &res);
    VariantClear(&arg);
    if (FAILED(hr) || FAILED(hr = TakeDispatch(res, ns_))) return hr;

    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = kDeletedItemsFolder;
    hr = InvokeByName(ns_.get(), L"GetDefaultFolder", DISPATCH_METHOD, &arg, 1, &res);
    if (FAILED(hr) || FAILED(hr = TakeDispatch(res, folder_))) return hr;

    hr = InvokeByName(folder_.get(), L"Items", DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0, &res);
    if (FAILED(hr)) return hr;
    return TakeDispatch(res, items_);
}

HRESULT OutlookDeletedItems::Count(long& count) {
    VARIANT res;
    HRESULT hr = InvokeByName(items_.get(), L"Count", DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0, &res);
    if (FAILED(hr)) return hr;
    VARIANT asLong;
    VariantInit(&asLong);
    hr = VariantChangeType(&asLong, &res, 0, VT_I4);
    VariantClear(&res);
    if (FAILED(hr)) return hr;
    count = asLong.lVal;
    return S_OK;
}

HRESULT OutlookDeletedItems::RemoveFirst() {
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = 1;
    return InvokeByName(items_.get(), L"Remove", DISPATCH_METHOD, &arg, 1, nullptr);
}

HRESULT OutlookDeletedItems::Quit() {
    items_.reset();
    folder_.reset();
    ns_.reset();
    return InvokeByName(app_.get(), L"Quit", DISPATCH_METHOD, nullptr, 0, nullptr);
}

}  // namespace vl
