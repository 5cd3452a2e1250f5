// Qor_reset_prefs: deletes the per-user settings file of Qor, so that the next
// start of Qor begins with every default. It reads no arguments, prints
// nothing, asks nothing and always ends with status 0: a missing file, or one
// that cannot be deleted, leaves nothing to report.
//
// The file is $XDG_CONFIG_HOME/Qor/Qor.conf; when XDG_CONFIG_HOME is unset,
// empty or not an absolute path, it is $HOME/.config/Qor/Qor.conf, and without
// HOME the home folder of the user's passwd entry is used.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::string();
}

std::filesystem::path ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return xdg;
    std::string home = HomeFolder();
    if (home.empty()) return std::filesystem::path();
    return std::filesystem::path(home) / ".config";
}

}  // namespace

int main() {
    std::filesystem::path folder = ConfigFolder();
    if (folder.empty()) return 0;
    std::filesystem::path store = folder / "Qor" / "Qor.conf";
    // Only a file (or a link) is removed, never a folder of that name.
    std::error_code error;
    auto status = std::filesystem::symlink_status(store, error);
    if (error || status.type() == std::filesystem::file_type::directory) return 0;
    std::filesystem::remove(store, error);
    return 0;
}
