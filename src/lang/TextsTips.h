/*
 * Supplies the English hover texts of the settings pages' boxes, plus a few list-row pieces,
 * import prompts and a panel heading, as one compile-time table of key and text pairs. Keys name a
 * group and a position: the trailing digit counts from 0 in box order, so KESH_TipWin3 belongs to
 * the fourth box of the Windows page. The table sits outside any namespace, while the German
 * tables declare their arrays inside namespace de. This lets an English table and a German table
 * with the same array name be included together without a clash.
 */
#pragma once
// What each box removes and what the user loses, shown when the pointer rests on it.
#include "lang/LangEntry.h"

// Because the array is inline constexpr, it is a compile-time constant with one definition shared
// by every translation unit that includes the header. Its length comes from the initializer, so
// entries can be added or removed without touching a size. The pass counts in the KESH_TipLevel
// texts are plain text and do not follow the deletion code on their own. The KESH_TipNS texts say
// that nothing is removed. The row pieces from KESH_TipRemoves to KESH_TipSelf are fragments, not
// sentences, so their case and punctuation carry into whatever they are shown with.
inline constexpr LangEntry kTextsTips[] = {
    {"", ""},  // keeps the table non-empty
    // The Windows page, in the order of its boxes.
    {"KESH_TipWin0",
     "Recent documents: empties the Start menu's list of recently opened documents; the documents "
     "themselves stay."},
    {"KESH_TipWin1", "Run history: forgets the commands typed into the Run box; you type them again."},
    {"KESH_TipWin2", "Find history: forgets the names and words typed into the file search boxes."},
    {"KESH_TipWin3",
     "Temporary files: erases everything in your temporary folder; a program that is open may lose "
     "the temporary files it is using."},
    {"KESH_TipWin4", "Recycle Bin: empties it on every drive; what was in it cannot be restored."},
    {"KESH_TipWin5", "Clipboard: empties it; what you copied last can no longer be pasted."},
    {"KESH_TipWin6",
     "Downloaded Program Files: erases the web page add-ons (ActiveX controls) in this Windows "
     "folder; pages that need one download it again."},
    {"KESH_TipWin7",
     "Registry streams: forgets the folders Explorer opened and their window sizes and views; "
     "folders open at the usual size again."},
    {"KESH_TipWin8",
     "Scan disk files: erases the *.chk files that disk checks leave at the root of drives C: and "
     "D: (pieces of damaged files they recovered)."},
    {"KESH_TipWin9",
     "E-mail: empties the Deleted Items folders of Outlook and Outlook Express; the mails in them "
     "are gone for good."},
    // Internet Explorer.
    {"KESH_TipIE0", "History: empties Internet Explorer's list of visited pages."},
    {"KESH_TipIE1",
     "Cache: deletes the copies of pages and pictures Internet Explorer keeps; pages load from the "
     "web again."},
    {"KESH_TipIE2",
     "Cookies: deletes Internet Explorer's cookies except the sites the cookie manager keeps; you are "
     "signed out of the other sites."},
    {"KESH_TipIE3",
     "Visited URL: empties the history and the record of local files opened through the browser or "
     "Explorer."},
    {"KESH_TipIE4", "Typed URL: empties the address bar's list of typed addresses (and the history)."},
    {"KESH_TipIE5",
     "Index.dat files: blanks the index files of the history and the cookies; the cookie index stays "
     "while the cookie manager keeps sites."},
    {"KESH_TipIE6",
     "AutoComplete forms: deletes the entries Internet Explorer suggests in web forms; you type them "
     "again."},
    {"KESH_TipIE7",
     "AutoComplete passwords: deletes the form entries and passwords Internet Explorer saved; you "
     "type your passwords again."},
    // The older Firefox items (the fixed profile folders of older versions).
    {"KESH_TipMoz0",
     "History of older Firefox versions: removes visited pages inside places.sqlite; bookmarks "
     "stay."},
    {"KESH_TipMoz1",
     "Cache of older Firefox versions: deletes the cached pages and pictures; pages load from the "
     "web again."},
    {"KESH_TipMoz2",
     "Cookies of older Firefox versions: removes them inside cookies.sqlite except the kept sites'; "
     "you are signed out of the others."},
    {"KESH_TipMoz3",
     "Saved passwords of older Firefox versions: deletes the key file (key3.db) without which the "
     "saved passwords cannot be read; you type them again."},
    {"KESH_TipMoz4", "Search history of older Firefox versions: forgets the searches typed into the search bar."},
    {"KESH_TipMoz5",
     "Form data of older Firefox versions: forgets what was typed into web forms (the search bar's "
     "entries stay)."},
    {"KESH_TipMoz6",
     "Download history of older Firefox versions: deletes the download list (downloads.sqlite); "
     "the downloaded files stay."},
    // The older Chrome items.
    {"KESH_TipChr0",
     "History of older Chrome versions: empties the History database of visited pages (downloads "
     "stay) and deletes the other history files."},
    {"KESH_TipChr1",
     "Cache of older Chrome versions: deletes the cached pages and pictures; pages load from the web "
     "again."},
    {"KESH_TipChr2",
     "Cookies of older Chrome versions: removes them inside the Cookies database except the kept "
     "sites'; you are signed out of the others."},
    {"KESH_TipChr3",
     "Visited URL of older Chrome versions: deletes the Visited Links file, so links no longer show "
     "as visited."},
    {"KESH_TipChr4",
     "Thumbnails of older Chrome versions: deletes the pictures of the pages shown on the new tab "
     "page."},
    // The older Opera items.
    {"KESH_TipOpr0", "History of older Opera versions: deletes the history file (global.dat)."},
    {"KESH_TipOpr1",
     "Cache of older Opera versions: deletes the cached pages and pictures; pages load from the web "
     "again."},
    {"KESH_TipOpr2",
     "Cookies of older Opera versions: deletes the cookie file (cookies4.dat), which stays whole "
     "while the cookie manager keeps any site; you are signed out."},
    {"KESH_TipOpr3", "Visited URL of older Opera versions: deletes the visited links file (vlink4.dat)."},
    {"KESH_TipOpr4",
     "Download history of older Opera versions: deletes the download list (download.dat); the "
     "downloaded files stay."},
    // The every-profile items, the same for each browser.
    {"KESH_TipProf0",
     "History: removes visited pages, their icons and the address bar's suggestions from every "
     "profile; bookmarks stay."},
    {"KESH_TipProf1",
     "Cookies: removes every profile's cookies except the sites the cookie manager keeps; you are "
     "signed out of the others."},
    {"KESH_TipProf2",
     "Cache: deletes the cached pages, pictures, code and GPU data of every profile; pages load "
     "from the web again."},
    {"KESH_TipProf3",
     "Saved form data: forgets what was typed into web forms and search boxes; the browser no "
     "longer suggests it."},
    {"KESH_TipProf4", "Saved passwords: deletes every profile's saved passwords; you type them again at each site."},
    {"KESH_TipProf5", "Download history: empties the download list; the downloaded files stay."},
    {"KESH_TipProf6", "Session files: closes the tabs the browser would reopen at its next start."},
    {"KESH_TipProf7",
     "Thumbnails and top sites: deletes the pictures and list of most visited sites on the new tab "
     "page."},
    {"KESH_TipProf8",
     "Saved addresses and cards: deletes the addresses and payment cards the browser fills in; you "
     "type them again."},
    // Netscape: the boxes are kept as chosen, but no cleaning step acts on them.
    {"KESH_TipNS0", "Netscape cache: your choice is kept, but Velloran has no Netscape cleaner; nothing is removed."},
    {"KESH_TipNS1",
     "Netscape cookies: your choice is kept, but Velloran has no Netscape cleaner; nothing is "
     "removed."},
    {"KESH_TipNS2",
     "Netscape history: your choice is kept, but Velloran has no Netscape cleaner; nothing is "
     "removed."},
    {"KESH_TipNS3",
     "Netscape address bar list: your choice is kept, but Velloran has no Netscape cleaner; nothing "
     "is removed."},
    {"KESH_TipNS4",
     "Netscape form entries: your choice is kept, but Velloran has no Netscape cleaner; nothing is "
     "removed."},
    {"KESH_TipNS5", "Netscape mail: your choice is kept, but Velloran has no Netscape cleaner; nothing is removed."},
    // The deletion levels.
    {"KESH_TipLevel0",
     "Standard: deletes files without overwriting them (0 passes); the quickest, but recovery "
     "tools may find them."},
    {"KESH_TipLevel1", "High: overwrites each file 7 times before deleting it."},
    {"KESH_TipLevel2", "Maximum: overwrites each file 20 times before deleting it; the slowest."},
    // The options.
    {"KESH_TipStart0", "Starts Velloran when you log on to Windows."},
    {"KESH_TipStart1", "Starts Velloran hidden, as an icon in the notification area."},
    {"KESH_TipStart2", "Cleans the ticked items when Windows shuts down or you log off."},
    {"KESH_TipStart3", "Cleans the ticked items each time Velloran starts."},
    {"KESH_TipSched", "Cleans the ticked items on the schedule below while Velloran runs."},
    // The plug-ins' and the application rules' list rows.
    {"KESH_TipRemoves", "Removes:"},
    {"KESH_TipSubkeys", "every key below"},
    {"KESH_TipValues", "every value of"},
    {"KESH_TipValue", "the value"},
    {"KESH_TipFiles", "files"},
    {"KESH_TipMore", "more"},
    {"KESH_TipBelow", "(and in every folder below)"},
    {"KESH_TipSelf", "(and in every folder below, with the folders)"},
    {"KESH_TipRuleNone", "Nothing to remove on this computer."},
    // Importing a plug-in.
    {"KESH_PImportAsk", "Add this plug-in? It is added unticked: tick it on the list to have it cleaned."},
    {"KESH_PImportTitle", "Import plug-in"},
    {"KESH_PImportNothing", "It names nothing to remove."},
    // The browser panels' headings.
    {"KESH_BrOlder", "Older versions (before 2018):"},
};
