#pragma once

#include "postup/Hlaska.h"

#include <QString>

// The decision points every workflow shares with the user: a question and a notice it
// goes on after, and the stage a long step has reached. Each program's workflow adds its
// own decision points in an interface derived from this one; its window answers them
// with dialogs, zqtool with its arguments and tests with prepared answers.
class Uzivatel
{
public:
    virtual ~Uzivatel() = default;
    // A question with Yes and No; true for Yes.
    virtual bool otazka(const Hlaska &otazka) = 0;
    // A notice the workflow goes on after.
    virtual void oznameni(const Hlaska &hlaska) = 0;
    // Each stage of a long step as it starts (may be called from a worker thread).
    virtual void prubeh(const QString &) {}
};
