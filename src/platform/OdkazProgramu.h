#pragma once

#include "platform/Result.h"

#include <QString>

namespace platform {

// A menu or desktop entry that starts a program: the freedesktop desktop entry that
// stands for a shell link (target, one optional argument, working directory).
struct OdkazProgramu
{
    QString nazev;           // Name=
    QString cil;             // the program, an absolute path
    QString argument;        // empty: none
    QString pracovniAdresar; // Path=
};

// The user's folders that hold entries: the applications folder (the menu's
// "Programs") and the desktop, each ending in "/".
QString SlozkaNabidky();
QString SlozkaPlochy();

// The Exec= value: the program and its argument, each quoted as the Desktop Entry
// rules ask, and back.
QString SlozExec(const QString &program, const QString &argument);
Result<QStringList> RozlozExec(const QString &exec);

// Writes the entry (replacing a file of that name) and makes it executable, as desktops
// require before they start a launcher found on the desktop.
[[nodiscard]] Status ZapisOdkaz(const QString &cesta, const OdkazProgramu &odkaz);
// Reads an entry back: Name, Exec (program and at most one argument) and Path of the
// [Desktop Entry] group. A missing file or a missing Exec is an error naming the file.
Result<OdkazProgramu> NactiOdkaz(const QString &cesta);

// File extension of the entries.
inline constexpr const char *PriponaOdkazu = ".desktop";

} // namespace platform
