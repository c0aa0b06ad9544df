#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

class Tisk;
class VystupTisku;

// The installation protocol: plain lines in the fixed-pitch font, 12 points, one page,
// straight to the printer of `vystup` (job title "Protokol o instalaci"). A line too
// long for the paper goes on in the next lines, indented under its value.
[[nodiscard]] Status TiskProtokoluInstalace(Tisk &tisk, const QStringList &radky, const QString &pismoSuffix,
                                            VystupTisku &vystup);

// The lines as printed in the canvas's current font between x1 and x2: a line that does
// not fit is broken (after a blank, a slash or a dash near its end where there is one)
// and goes on in lines indented to where its value begins (after the label's ": ").
QStringList RadkyDoSirky(const Tisk &t, const QStringList &radky, int x1, int x2);
