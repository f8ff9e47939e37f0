#pragma once

// KoraCClasesDLL is built with hidden symbols: the program and the tests see only the four entry
// points of the in-process server and what carries KORA_CLASES_EXPORT (the public classes and the
// helpers their users call). Put the mark on the line of a public class or of a public namespace.
// A build that compiles the sources straight into one program (the fuzz targets) defines it empty.
#ifndef KORA_CLASES_EXPORT
#define KORA_CLASES_EXPORT __attribute__((visibility("default")))
#endif
