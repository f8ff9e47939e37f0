#pragma once

// The platform layer is one shared library (libplataforma.so) built with hidden symbols: only
// what carries PLATAFORMA_EXPORT is seen by the program and the two libraries. Its state (the
// message interface in use, the configuration folder, the registry store) lives there once for
// the whole process. Put the mark on the line of a public class or of a public namespace.
// A build that compiles the sources straight into one program (the fuzz targets) defines it empty.
#ifndef PLATAFORMA_EXPORT
#define PLATAFORMA_EXPORT __attribute__((visibility("default")))
#endif
