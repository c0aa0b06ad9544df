#pragma once

#include "data/Adresare.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TZQ_menu;
namespace platform {
class SingleInstance;
}

// Start-up of the precinct program: refuses a second instance, finds the directories
// from the executable's location and the command line, creates the main window.
class SpusteniVelomiru
{
public:
    struct Volby
    {
        QString adresarProgramu; // the executable's directory
        QStringList argumenty;   // without the program name
        QString adresarZamku;    // where the single-instance lock lives (empty: the user's runtime directory)
        // What the program adds to the main window before it is shown (the entry form,
        // which lives in a layer above this one and is handed in by the program).
        std::function<void(TZQ_menu &)> pripojOkno;
    };

    explicit SpusteniVelomiru(Volby volby);
    ~SpusteniVelomiru();

    // Shows the refusal when the program must not run (message box) and returns it;
    // otherwise creates the main window (not yet shown).
    Status priprav();
    TZQ_menu *hlavniOkno() const { return m_okno.get(); }

private:
    Volby m_volby;
    std::unique_ptr<platform::SingleInstance> m_zamek;
    std::unique_ptr<TZQ_menu> m_okno;
};

// The whole program: prepares, shows the main window, runs the event loop.
int SpustVelomir(int argc, char *argv[], std::function<void(TZQ_menu &)> pripojOkno);
