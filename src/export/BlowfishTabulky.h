#pragma once

#include <QtGlobal>

// The cipher's initial P-array and S-boxes (the hexadecimal digits of pi).
extern const quint32 BlowfishPocatecniP[18];
extern const quint32 BlowfishPocatecniS[4][256];
