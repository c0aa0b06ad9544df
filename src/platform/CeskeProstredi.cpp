#include "platform/CeskeProstredi.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

namespace platform {

namespace {
const QLatin1String kPreklad("qtbase_cs");
}

QString souborPrekladuQt(const QString &adresarPrekladu)
{
    const QString adresar =
        adresarPrekladu.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : adresarPrekladu;
    return QDir(adresar).filePath(kPreklad + QLatin1String(".qm"));
}

bool nastavCeskeProstredi(QCoreApplication &app, QTextStream &chyby, const QString &adresarPrekladu)
{
    // Numbers and dates Qt formats for the user (file dialog, print dialog) as Czech users
    // write them. The record files and printed documents format their numbers themselves
    // and do not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));

    const QString soubor = souborPrekladuQt(adresarPrekladu);
    auto *preklad = new QTranslator(&app);
    if (!preklad->load(soubor) || !QCoreApplication::installTranslator(preklad)) {
        delete preklad;
        chyby << QStringLiteral("Nelze načíst český překlad textů Qt ze souboru „%1“: tlačítka a dialogy Qt "
                                "budou anglicky.")
                     .arg(QDir::toNativeSeparators(soubor))
              << Qt::endl;
        return false;
    }
    return true;
}

} // namespace platform
