#pragma once

#include "../dole/Dole.h"
#include "dole/Dole.h"
#include <dole/Dole.h>

#include <QWidget>
#include <QtWidgets/QWidget>
#include <QtWidgets>
#include <qwidget.h>
