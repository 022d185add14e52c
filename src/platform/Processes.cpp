#include "platform/Processes.h"

#include <oleauto.h>
#include <tlhelp32.h>
#include <shellapi.h>

#include <cstdio>
#include <utility>

#include "platform/Text.h"

namespace vl {

namespace {

class Bstr {
public:
    explicit Bstr(const wchar_t* s) : b_(SysAllocString(s)) {}
    ~Bstr() { SysFreeString(b_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return b_; }

private:
    BSTR b_;
};

class Variant {
public:
    Variant() { VariantInit(&v_); }
    ~Variant() { VariantClear(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* operator&() { return &v_; }
    const VARIANT& get() const { return v_; }

private:
    VARIANT v_;
};

HRESULT ConnectSystemWmi(IWbemServices** services) {
    *services = nullptr;
    ComPtr<IWbemLocator> locator;
    HRESULT hr =
        CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator, locator.putVoid());
    if (FAILED(hr)) return hr;
    Bstr ns(L"ROOT\\CIMV2");
    hr = locator->ConnectServer(ns, nullptr, nullptr, nullptr, 0, nullptr, nullptr, services);
    if (FAILED(hr)) return hr;
    // "winmgmts:" impersonates by default; without it a remote-capable proxy may refuse the calls.
    CoSetProxyBlanket(*services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                      RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    return S_OK;
}

WmiConnector& Connector() {
    static WmiConnector connector = ConnectSystemWmi;
    return connector;
}

std::wstring StringProperty(IWbemClassObject* object, const wchar_t* name) {
    Variant v;
    if (FAILED(object->Get(name, 0, &v, nullptr, nullptr)) || v.get().vt != VT_BSTR || !v.get().bstrVal) return {};
    return v.get().bstrVal;
}

bool Is(HRESULT hr, WBEMSTATUS status) { return hr == static_cast<HRESULT>(status); }

// Results that mean the provider cannot run the method at all, as opposed to a refusal.
bool MethodUnavailable(HRESULT hr) {
    return Is(hr, WBEM_E_INVALID_METHOD) || Is(hr, WBEM_E_METHOD_NOT_IMPLEMENTED) || Is(hr, WBEM_E_METHOD_DISABLED) ||
           Is(hr, WBEM_E_NOT_SUPPORTED) || hr == E_NOTIMPL;
}

std::wstring ImageBaseName(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) return {};
    path.resize(size);
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Opens the process only while its id still names a program of that image name: an id is reused
// as soon as its process has gone.
UniqueHandle OpenNamedProcess(DWORD processId, const std::string& imageName, DWORD access, DWORD* error) {
    UniqueHandle process(OpenProcess(access | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
        if (error) *error = GetLastError();
        return {};
    }
    if (!EqualsNoCase(Narrow(ImageBaseName(process.get())), imageName)) {
        if (error) *error = ERROR_INVALID_PARAMETER;  // not the process the query found
        return {};
    }
    return process;
}

HRESULT TerminateById(const WmiProcess& p, UINT reason) {
    DWORD error = 0;
    UniqueHandle process = OpenNamedProcess(p.processId, p.name, PROCESS_TERMINATE, &error);
    if (!process) {
        // ERROR_INVALID_PARAMETER: the id no longer exists or belongs to another program; either way
        // the process the query found has ended.
        return error == ERROR_INVALID_PARAMETER ? S_FALSE : HRESULT_FROM_WIN32(error);
    }
    if (!TerminateProcess(process.get(), reason)) {
        DWORD e = GetLastError();
        DWORD code = 0;
        if (GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE) return S_FALSE;  // ended meanwhile
        return HRESULT_FROM_WIN32(e);
    }
    return S_OK;
}

}  // namespace

void SetWmiConnector(WmiConnector connector) {
    Connector() = connector ? std::move(connector) : WmiConnector(ConnectSystemWmi);
}

HRESULT ConnectWmi(ComPtr<IWbemServices>& out) {
    HRESULT hr = Connector()(out.put());
    if (SUCCEEDED(hr) && !out) hr = E_POINTER;
    if (FAILED(hr)) out.reset();
    return hr;
}

HRESULT QueryProcesses(IWbemServices* wmi, const std::string& wql, std::vector<WmiProcess>& out) {
    out.clear();
    if (!wmi) return E_POINTER;
    Bstr language(L"WQL");
    Bstr query(Widen(wql).c_str());
    ComPtr<IEnumWbemClassObject> results;
    HRESULT hr =
        wmi->ExecQuery(language, query, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, results.put());
    if (FAILED(hr)) return hr;
    if (!results) return E_POINTER;
    for (;;) {
        ComPtr<IWbemClassObject> object;
        ULONG got = 0;
        // Bounded, so that a provider that stops answering cannot hold the run forever.
        hr = results->Next(30000, 1, object.put(), &got);
        if (hr == WBEM_S_TIMEDOUT) return WBEM_E_TIMED_OUT;
        if (FAILED(hr)) return hr;
        if (got == 0 || !object) break;
        WmiProcess p;
        p.name = Narrow(StringProperty(object.get(), L"Name"));
        std::wstring handle = StringProperty(object.get(), L"Handle");
        p.processId = static_cast<DWORD>(wcstoul(handle.c_str(), nullptr, 10));
        p.objectPath = StringProperty(object.get(), L"__PATH");
        // A projection may come without its path; the key property makes it.
        if (p.objectPath.empty() && !handle.empty()) p.objectPath = L"Win32_Process.Handle=\"" + handle + L"\"";
        if (p.processId == 0) continue;  // nothing that could be ended (the idle process has id 0)
        out.push_back(std::move(p));
    }
    return S_OK;
}

HRESULT TerminateWmiProcess(IWbemServices* wmi, const WmiProcess& p, UINT reason) {
    if (!wmi) return E_POINTER;
    if (p.processId == 0) return E_INVALIDARG;

    ComPtr<IWbemClassObject> processClass, signature, arguments;
    Bstr className(L"Win32_Process");
    HRESULT hr = wmi->GetObject(className, 0, nullptr, processClass.put(), nullptr);
    if (SUCCEEDED(hr)) hr = processClass->GetMethod(L"Terminate", 0, signature.put(), nullptr);
    if (FAILED(hr) || !signature) return TerminateById(p, reason);  // the provider does not know the method
    if (SUCCEEDED(signature->SpawnInstance(0, arguments.put()))) {
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = static_cast<LONG>(reason);
        arguments->Put(L"Reason", 0, &v, 0);
    }

    Bstr path(p.objectPath.c_str());
    Bstr method(L"Terminate");
    ComPtr<IWbemClassObject> result;
    hr = wmi->ExecMethod(path, method, 0, nullptr, arguments.get(), result.put(), nullptr);
    if (MethodUnavailable(hr)) return TerminateById(p, reason);
    if (Is(hr, WBEM_E_NOT_FOUND)) return S_FALSE;  // gone before we got to it
    if (FAILED(hr)) return hr;
    Variant value;
    if (result && SUCCEEDED(result->Get(L"ReturnValue", 0, &value, nullptr, nullptr))) {
        VARIANT converted;
        VariantInit(&converted);
        if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&value.get()), 0, VT_I4))) {
            switch (converted.lVal) {
                case 0:
                    return S_OK;
                case 2:
                case 3:
                    return E_ACCESSDENIED;
                case 9:
                    return S_FALSE;  // path not found: already gone
                default:
                    return E_FAIL;
            }
        }
    }
    return S_OK;
}

bool AnyProcessNamed(const std::vector<std::string>& imageNames) {
    UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));  // INVALID_HANDLE_VALUE on failure
    if (!snapshot) return true;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        const std::string name = Narrow(entry.szExeFile);
        for (const std::string& image : imageNames)
            if (EqualsNoCase(name, image)) return true;
    }
    return false;
}

UniqueHandle OpenProcessToWait(DWORD processId, const std::string& imageName) {
    return OpenNamedProcess(processId, imageName, SYNCHRONIZE, nullptr);
}

void WaitForProcessesToEnd(const std::vector<UniqueHandle>& processes, DWORD totalMs) {
    const ULONGLONG deadline = GetTickCount64() + totalMs;
    for (const UniqueHandle& process : processes) {
        if (!process) continue;
        ULONGLONG now = GetTickCount64();
        DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        WaitForSingleObject(process.get(), left);
    }
}

bool StartProgramHidden(const std::string& path, const std::string& parameters, const std::string& workingFolder) {
    std::wstring file = Widen(path), params = Widen(parameters), folder = Widen(workingFolder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = params.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_HIDE;
    return ShellExecuteExW(&info) != FALSE;
}

std::string ComErrorText(HRESULT hr) {
    if (HRESULT_FACILITY(hr) == FACILITY_WIN32) return SystemErrorText(HRESULT_CODE(hr));
    std::string text = SystemErrorText(static_cast<unsigned long>(hr));
    if (text.rfind("Error ", 0) == 0) {
        char hex[32];
        snprintf(hex, sizeof hex, "error 0x%08lX", static_cast<unsigned long>(hr));
        text = hex;
    }
    return text;
}

}  // namespace vl
