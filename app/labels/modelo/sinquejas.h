#pragma once

#include <QtGlobal>

// While it lives, what libraries complain about on their own goes nowhere: Qt's warnings, and
// what a library writes straight to the standard error (libpng's "libpng error: ...", the
// printing system's "Connection Error ..."). The caller tells the user once, in Spanish, what
// matters. Only around short calls on the one thread that prints.
class SinQuejasEnConsola {
public:
    SinQuejasEnConsola();
    ~SinQuejasEnConsola();
    SinQuejasEnConsola(const SinQuejasEnConsola&) = delete;
    SinQuejasEnConsola& operator=(const SinQuejasEnConsola&) = delete;

private:
    QtMessageHandler anterior_ = nullptr;
    int copia_ = -1;
};
