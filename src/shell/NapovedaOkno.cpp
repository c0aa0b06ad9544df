#include "shell/NapovedaOkno.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

NapovedaOkno::NapovedaOkno(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NapovedaOkno"));
    setWindowTitle(QStringLiteral("Nápověda"));
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(false);
    m_browser->setOpenLinks(true);
    auto *zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    connect(zavrit, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(zavrit, 0, Qt::AlignRight);
    resize(720, 560);
}

bool NapovedaOkno::otevri(const QString &soubor, const QString &kotva)
{
    if (!QFileInfo(soubor).isFile())
        return false;
    QUrl adresa = QUrl::fromLocalFile(soubor);
    if (!kotva.isEmpty())
        adresa.setFragment(kotva);
    m_browser->setSource(adresa);
    return true;
}
