#pragma once

// KORA_OCX is built with hidden symbols: the program and the tests see only the four entry points
// of the in-process server and what carries KORA_OCX_EXPORT (the controls, their property pages
// and the window-free models and helpers they are built on). Put the mark on the line of a public
// class or of a public namespace.
// A build that compiles the sources straight into one program (the fuzz targets) defines it empty.
#ifndef KORA_OCX_EXPORT
#define KORA_OCX_EXPORT __attribute__((visibility("default")))
#endif
