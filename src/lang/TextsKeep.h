#pragma once
// The never-touch list and the account of a run. ASCII only.
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsKeep[] = {
    // Rows of things the never-touch list keeps.
    {"KESH_KeepRow", "Kept: on the never-touch list"},
    {"KESH_KeepHolds", "Kept: holds something on the never-touch list"},

    // The list on the Secure deletion page, and the log's command.
    {"KESH_KeepTitle", "Never delete:"},
    {"KESH_KeepAddFile", "Add file..."},
    {"KESH_KeepAddDir", "Add folder..."},
    {"KESH_KeepAddKey", "Add registry key..."},
    {"KESH_KeepRemove", "Remove"},
    {"KESH_KeepNever", "Never delete"},
    {"KESH_KeepKeyPrompt", "Registry key to keep, with its root (for example HKEY_CURRENT_USER\\Software\\MyApp):"},
    {"KESH_KeepKeyBad", "That is no registry key with its root (HKEY_CURRENT_USER\\..., HKCU\\..., HKLM\\...)."},
    {"KESH_KeepRowBad", "This row names no file, folder or registry key that could be kept."},
    {"KESH_KeepAdded", "Added to the never-touch list: "},
    {"KESH_KeepNotSaved", "The never-touch list could not be saved to Keep.dat; it is kept for this session only."},
    {"KESH_KeepDirTitle", "Select a folder that is never to be deleted"},

    // The last row of a run, and the sentence of its end message. %files, %bytes, %keys, %cache, %kept, %failed
    // and %time are filled in.
    {"KESH_AccRow",
     "Removed: %files files and folders (%bytes), %keys registry keys and values, %cache cache entries; %kept kept, "
     "%failed failed; %time"},
    {"KESH_AccPvRow",
     "Would remove: %files files and folders (%bytes), %keys registry keys and values, %cache cache entries; %kept "
     "kept, %failed failed; %time"},
    {"KESH_AccSentence",
     "This run removed %files files and folders (%bytes), %keys registry keys and values and %cache cache entries in "
     "%time; %kept things on the never-touch list were kept and %failed rows told of a failure."},
    {"KESH_AccPvSentence",
     "A cleaning would remove %files files and folders (%bytes), %keys registry keys and values and %cache cache "
     "entries; %kept things on the never-touch list would be kept and %failed items would fail. The preview took "
     "%time."},
};
