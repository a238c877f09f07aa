// The desktops' keyboard settings programs (see the header). The first
// desktop in the list whose program is installed wins.

#include "keyboardSettingsCommand.h"

namespace {

// A desktop may have several rows, as KDE does. They are tried in table order, so systemsettings
// is probed before systemsettings5.
struct DesktopSettings {
    const char* desktop;   // as XDG_CURRENT_DESKTOP names it, compared without case
    const char* program;
    QStringList arguments;
};

const DesktopSettings kDesktops[] = {
    {"GNOME", "gnome-control-center", {QStringLiteral("keyboard")}},
    {"Unity", "gnome-control-center", {QStringLiteral("keyboard")}},
    {"KDE", "systemsettings", {QStringLiteral("kcm_keyboard")}},
    {"KDE", "systemsettings5", {QStringLiteral("kcm_keyboard")}},
    {"XFCE", "xfce4-keyboard-settings", {}},
    {"MATE", "mate-keyboard-properties", {}},
    {"X-Cinnamon", "cinnamon-settings", {QStringLiteral("keyboard")}},
    {"LXQt", "lxqt-config-input", {}},
    {"Budgie", "gnome-control-center", {QStringLiteral("keyboard")}},
};

} // namespace

keyboardSettingsCommand findKeyboardSettingsCommand(
    const QString& desktops, const std::function<QString(const QString&)>& findExecutable)
{
    // Desktops are tried in the order the variable lists them, so "Budgie:GNOME" probes the Budgie
    // row first. Empty names, as in "::GNOME" or an empty value, are skipped.
    for (const QString& desktop : desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (const DesktopSettings& entry : kDesktops) {
            if (desktop.compare(QLatin1String(entry.desktop), Qt::CaseInsensitive) != 0)
                continue;
            // Only rows whose desktop matches are probed. An empty path means the program is not
            // installed, so the search goes on.
            const QString path = findExecutable(QLatin1String(entry.program));
            if (!path.isEmpty())
                return {path, entry.arguments};
        }
    }
    // No match: the program is empty and isValid() is false.
    return {};
}
