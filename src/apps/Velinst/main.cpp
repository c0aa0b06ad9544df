// Velinst: installs the precinct program, the demonstration precinct or the receiving
// point's program from the installation medium it lies on; under the uninstaller's name
// ("Direrud2022") it removes installations.

#include "platform/CeskeProstredi.h"
#include "print/Pisma.h"
#include "setup/form/TVelinst_Form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream chyby(stderr);
    if (Status s = platform::nastavCeskeProstredi(app); !s.ok())
        chyby << s.error() << Qt::endl;
    // The font check and the protocol measure with the fonts the medium brings.
    pisma::NactiPismaProgramu(chyby);
    TVelinst_Form::Prostredi p;
    p.programSetupu = QCoreApplication::applicationFilePath();
    TVelinst_Form form(p);
    QObject::connect(&form, &TVelinst_Form::ukonceni, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Centred on the screen, as every form of the programs: at the size its layout gives it.
    form.adjustSize();
    const QRect obrazovka = QGuiApplication::primaryScreen()->geometry();
    form.move(obrazovka.center() - form.rect().center());
    form.show();
    form.Inicializace();
    if (form.ukonceno())
        return 0;
    form.move(obrazovka.center() - form.rect().center());
    return app.exec();
}
