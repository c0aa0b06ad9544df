#pragma once

// A precinct installation of municipality 500011, precinct 3, with a record that passes
// every check, and Velomir started on it with its printouts recorded instead of shown.

#include "support/InstalaceVelomiru.h"

#include "platform/widgets/Hlaseni.h"
#include "print/VystupTisku.h"
#include "shell/SpusteniVelomiru.h"
#include "shell/TZQ_menu.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Keeps what the program printed or previewed instead of showing it.
struct ZaznamTisku : VystupTisku
{
    QStringList nahledy;
    QStringList tisky;
    QStringList textyTisku; // every text the last document sent to the printer drew
    Status tiskni(const DokumentTisku &d) override
    {
        tisky << d.nazevUlohy;
        textyTisku.clear();
        for (int i = 0; i < d.pocetStran(); ++i)
            for (const OperaceKresleni &op : d.strana(i).operace)
                if (op.druh == OperaceKresleni::Druh::Text)
                    textyTisku << op.text;
        return Status();
    }
    Status nahled(DokumentTisku &d) override
    {
        nahledy << d.nazevUlohy;
        return Status();
    }
};

class VelomirFixture : public ::testing::Test, public InstalaceVelomiru
{
protected:
    void SetUp() override
    {
        hlaseni::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(true);
    }
    void TearDown() override
    {
        spusteni.reset();
        hlaseni::nastavTestovaciRezim(false);
        hlaseni::vymazZobrazene();
    }

    // Starts Velomir on the precinct; nullptr when it did not come up.
    TZQ_menu *spust()
    {
        SpusteniVelomiru::Volby v;
        v.adresarProgramu = o.adresare.AdresarProgramu;
        v.argumenty = {"00003"};
        v.adresarZamku = zamky.path();
        v.pripojOkno = pripojOkno;
        spusteni = std::make_unique<SpusteniVelomiru>(v);
        if (!spusteni->priprav())
            return nullptr;
        TZQ_menu *w = spusteni->hlavniOkno();
        w->setVystupTisku(&tisk);
        w->show();
        if (!QTest::qWaitForWindowExposed(w) || !QTest::qWaitFor([&] { return w->nactenaStanice(); }, 3000))
            return nullptr;
        // The date and time dialog would come a second later; these tests do not wait for it.
        w->findChild<QTimer *>(QStringLiteral("Z_Timer"))->stop();
        w->activateWindow();
        return w;
    }

    // The texts of the message boxes shown so far.
    QStringList texty() const
    {
        QStringList t;
        for (const hlaseni::Zaznam &z : hlaseni::zobrazene())
            t << z.text;
        return t;
    }

    // What the program joins to the main window (the entry form's tests set it).
    std::function<void(TZQ_menu &)> pripojOkno;
    testsupport::TempDir zamky;
    ZaznamTisku tisk;
    std::unique_ptr<SpusteniVelomiru> spusteni;
};
