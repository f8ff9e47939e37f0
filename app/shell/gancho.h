#pragma once

#include <functional>
#include <utility>

// A replaceable step of the program: what shows the file dialogs or the printer dialog, what
// opens a written document, what ends the program, the screen height the start-up checks, the
// search list. It runs its current function. The one way to put another in its place is a
// Sustitucion, which holds it for its own lifetime and puts the previous one back when it goes,
// so that a replacement never outlives its test (or the form that installed it), even when the
// test fails half-way. Replacements nest: each one restores what it found.
template <typename Firma> class Gancho;

template <typename R, typename... A> class Gancho<R(A...)> {
public:
    using Funcion = std::function<R(A...)>;

    Gancho() = default; // empty until replaced: operator bool is false
    explicit Gancho(Funcion porDefecto) : funcion_(std::move(porDefecto)) {}
    Gancho(const Gancho&) = delete;
    Gancho& operator=(const Gancho&) = delete;

    R operator()(A... argumentos) const { return funcion_(std::forward<A>(argumentos)...); }
    explicit operator bool() const { return static_cast<bool>(funcion_); }

    class [[nodiscard]] Sustitucion {
    public:
        Sustitucion(Gancho& gancho, Funcion nueva)
            : gancho_(&gancho), anterior_(std::exchange(gancho.funcion_, std::move(nueva))) {}
        Sustitucion(Sustitucion&& otra) noexcept
            : gancho_(std::exchange(otra.gancho_, nullptr)), anterior_(std::move(otra.anterior_)) {}
        Sustitucion(const Sustitucion&) = delete;
        Sustitucion& operator=(const Sustitucion&) = delete;
        Sustitucion& operator=(Sustitucion&&) = delete;
        ~Sustitucion() {
            if (gancho_)
                gancho_->funcion_ = std::move(anterior_);
        }

    private:
        Gancho* gancho_;
        Funcion anterior_;
    };

    // Puts `nueva` in place until the returned object goes.
    Sustitucion sustituir(Funcion nueva) { return Sustitucion(*this, std::move(nueva)); }

private:
    Funcion funcion_;
};
