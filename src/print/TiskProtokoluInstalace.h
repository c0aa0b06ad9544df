#pragma once

#include "data/Result.h"

#include <QString>
#include <QStringList>

class Tisk;
class VystupTisku;

// The installation protocol: plain lines in the fixed-pitch font, 12 points, one page,
// straight to the printer of `vystup` (job title "Protokol o instalaci").
[[nodiscard]] Status TiskProtokoluInstalace(Tisk &tisk, const QStringList &radky, const QString &pismoSuffix,
                                            VystupTisku &vystup);
