#pragma once
// The texts of the menu entry (quorix.desktop) and the AppStream file
// (quorix.metainfo.xml.in) that are translated. They are listed here so that
// lupdate puts them into the translation catalogues; the build's translator
// (translateDesktopFiles.cpp) refuses a file whose text is not listed, so the
// files and the catalogues cannot drift apart.

#include <QtGlobal>

namespace desktopTexts {

constexpr char context[] = "DesktopEntry";

constexpr const char* texts[] = {
    QT_TRANSLATE_NOOP("DesktopEntry", "Keyboard Configuration"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Configure the keys and lighting of Quorix RGB gaming keyboards"),
    QT_TRANSLATE_NOOP("DesktopEntry", "keyboard;RGB;lighting;macro;"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Configure the keys and lighting of RGB gaming keyboards"),
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "Quorix configures a family of USB RGB gaming keyboards and runs their key functions and "
                      "lighting from the tray: remaps, key combinations, macros, media and mouse keys, typed text, "
                      "profile switching and program launch, thirteen keyboard and five side-light effects, and "
                      "per-keyboard profiles."),
};

} // namespace desktopTexts
