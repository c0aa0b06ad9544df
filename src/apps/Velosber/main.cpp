// Stand-in for the receiving point's program on the demonstration medium. The real
// program comes from the statistical office; this one only says what it is, so that an
// installation of a receiving point can be tried end to end.

#include "platform/CeskeProstredi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

int main(int argc, char **argv)
{
    const QString text =
        QStringLiteral("Velosber – zástupný program demonstračního instalačního média.\n\n"
                       "Skutečný program přebíracího místa dodává statistický úřad; instalace jej umísťuje "
                       "a zapisuje mu soubor stanice, registry, soubor MONITOR.RCD a seznam přístupů.");
    QTextStream(stdout) << text << "\n";
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--verze"))
        return 0;
    QApplication app(argc, argv);
    QTextStream chyby(stderr);
    if (Status s = platform::nastavCeskeProstredi(app); !s.ok())
        chyby << s.error() << Qt::endl;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Velosber"), text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    box.exec();
    return 0;
}
