#pragma once
// The one table of the stored settings. Internal to platform/prefs: the database
// creates it, and a file whose schema page is lost gets it back from here.
namespace engine {

inline constexpr const char* kPrefsCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

} // namespace engine
