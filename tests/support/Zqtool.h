#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// One run of the built zqtool.
struct Beh
{
    // The exit code; -1 when the program crashed, did not start or did not end in time
    // (the test has then failed already).
    int kod = -1;
    QString out;      // standard output as UTF-8 text
    QString err;      // standard error as UTF-8 text
    QByteArray bajty; // standard output as it came
};

// Runs zqtool from the build's program folder with `args`, `vstup` on its standard
// input, and waits for it to end.
Beh zqtool(const QStringList &args, const QByteArray &vstup = QByteArray());

} // namespace testsupport
