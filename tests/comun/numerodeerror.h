#pragma once

#include "errorqvr.h"

#include <functional>

// The number of the ErrorQVR a call raises; 0 when it raises none.
inline int numeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorQVR& e) {
        return e.numero;
    }
    return 0;
}
