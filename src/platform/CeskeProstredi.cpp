#include "platform/CeskeProstredi.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {
const QLatin1String kPreklad("qtbase_cs");

// Texts of Qt's file and print dialogs that Qt's Czech translation lacks (newer ones
// than the translation). Asked after Qt's own translation, so a translation that has
// them wins. A text without a context stands wherever Qt asks for it.
struct ChybejiciText
{
    const char *kontext;
    const char *anglicky;
    const char *cesky;
};

const ChybejiciText kChybejiciTexty[] = {
    // The file list's "Type" column.
    {"QAbstractFileIconProvider", "Folder", "Složka"},
    {"QAbstractFileIconProvider", "File", "Soubor"},
    {"QAbstractFileIconProvider", "%1 File", "Soubor %1"},
    {"QAbstractFileIconProvider", "Drive", "Jednotka"},
    // The print dialog's settings.
    {"QPrintSettingsOutput", "Pages", "Strany"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Oboustranný tisk"},
    {"QPrintSettingsOutput", "Off", "Vypnuto"},
    {"QPrintSettingsOutput", "Long side binding", "Vazba na delší straně"},
    {"QPrintSettingsOutput", "Short side binding", "Vazba na kratší straně"},
    {nullptr,
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Zadejte strany nebo rozsahy oddělené čárkami. Rozsah jsou dvě čísla spojená pomlčkou. "
     "Např. 3,5-7,9 vytiskne strany 3, 5, 6, 7 a 9."},
    {"QPrintPropertiesWidget", "Advanced", "Rozšířené"},
    {nullptr, "There are conflicts in some options. Please fix them.",
     "Některé volby jsou ve vzájemném rozporu. Opravte je, prosím."},
    // The print dialog's refusals.
    {nullptr, "Invalid Pages Definition", "Neplatné zadání stran"},
    {nullptr,
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges "
     "and make sure ranges do not intersect with each other.",
     "%1 nemá správný tvar. Strany a rozsahy oddělte čárkou, rozsah zadejte pomlčkou; rozsahy se nesmějí "
     "překrývat."},
    {nullptr, "Duplex Settings Conflicts", "Rozpor v nastavení oboustranného tisku"},
    {nullptr, "There are conflicts in duplex settings. Do you want to fix them?",
     "Nastavení oboustranného tisku je v rozporu. Chcete je opravit?"},
    {nullptr, "Advanced Option Conflicts", "Rozpor v rozšířených volbách"},
    {nullptr, "There are conflicts in some advanced options. Do you want to fix them?",
     "Některé rozšířené volby jsou ve vzájemném rozporu. Chcete je opravit?"},
};

class DoplnekPrekladu : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        for (const ChybejiciText &t : kChybejiciTexty)
            if ((!t.kontext || qstrcmp(context, t.kontext) == 0) && qstrcmp(sourceText, t.anglicky) == 0)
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

Status nastavCeskeProstredi(QCoreApplication &app, const QString &adresarPrekladu)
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
        return Status::failure(QStringLiteral("Nelze načíst český překlad textů Qt ze souboru „%1“: tlačítka a "
                                              "dialogy Qt budou anglicky.")
                                   .arg(QDir::toNativeSeparators(soubor)));
    }
    return Status();
}

} // namespace platform
