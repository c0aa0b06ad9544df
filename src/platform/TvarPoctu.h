#pragma once

#include <QString>

// A count in a Czech sentence takes one of three forms: "1 pole", "2 pole" (2 to 4),
// "5 polí" (0 and 5 and more, also 11 to 14). Every message that carries a count
// words it through this one function; each form holds "%1" where the number goes,
// so that the words around it agree as well ("Obnoven 1 údaj", "Obnoveny 2 údaje").
QString TvarPoctu(qint64 pocet, const QString &jeden, const QString &dvaAzCtyri, const QString &petAVic);
