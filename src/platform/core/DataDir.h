#pragma once

#include <filesystem>
#include <string_view>

namespace br {

/// File name of the settings store inside the data directory.
inline constexpr std::string_view kSettingsFileName = "settings.txt";

/// Directory for the game's saved data: $XDG_DATA_HOME/busride when that variable is set and absolute,
/// else $HOME/.local/share/busride (home taken from the user database when $HOME is unset or relative).
/// WASI has no user database: there, without either variable, it is /data/busride, in the folder
/// the host preopens for the game's saves.
std::filesystem::path defaultDataDir();

/// The same rule over given values of XDG_DATA_HOME and HOME (either may be null). Falls back to
/// "busride" in the working directory when neither gives an absolute path.
std::filesystem::path dataDirFor(const char* xdgDataHome, const char* home);

}  // namespace br
