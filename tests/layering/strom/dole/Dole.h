/*
 * Declares one free function, dole(), which returns a QString.
 */
#pragma once

#include <QString>
#include <QtCore/qstring.h>
#include <string>

QString dole();
