#pragma once
// Internet Explorer cleaners: the URL cache, the history store, typed addresses, autocomplete data,
// and closing the running browsers.

namespace vl {

void BlankIndexDatFiles();
void ClearIECookies();
void ClearIETempFiles();
void ClearIEVisitedFiles();
void ClearIEHistory(bool silent);
void ClearIEAutoComplete();
void ClearIntelliForms();
void ClearTypedUrls();
void CloseAllBrowsers();

}  // namespace vl
