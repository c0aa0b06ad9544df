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

// Texts of Qt's file dialogs that Qt's Czech translation lacks (the file list's "Type"
// column). Asked after Qt's own translation, so a translation that has them wins.
class DoplnekPrekladu : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct
        {
            const char *anglicky;
            const char *cesky;
        } kTexty[] = {{"Folder", "Složka"}, {"File", "Soubor"}, {"%1 File", "Soubor %1"}, {"Drive", "Jednotka"}};
        for (const auto &t : kTexty)
            if (qstrcmp(sourceText, t.anglicky) == 0)
                return QString::fromUtf8(t.cesky);
        return QString();
    }
};
} // namespace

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

    QCoreApplication::installTranslator(new DoplnekPrekladu(&app));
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
