#pragma once

#include <QString>
#include <optional>

// A numbered variable of a label run: the value typed is the first one, and its number (the last
// run of digits in it) grows by the step on every label printed, keeping what stands before and
// after it and its width ("A-0099" then "A-0100"; "ANILLA 7" then "ANILLA 8"; "0999" then
// "1000", which needs one more digit).
class Numeracion {
public:
    // The numbering from a start value and a step (a whole number from 1); nothing, with the
    // Spanish reason in error, when the start has no digits or the step is not valid.
    static std::optional<Numeracion> crear(const QString& inicio, qint64 paso,
                                           QString* error = nullptr);
    // "INICIO[,PASO]" as the command line takes it (the step after the last comma, 1 when
    // there is none: "A-0099,2", "ANILLA 7").
    static std::optional<Numeracion> leer(const QString& texto, QString* error = nullptr);

    // The value of label n of the run (from 0).
    QString valor(qint64 n) const;
    const QString& inicio() const { return inicio_; }
    qint64 paso() const { return paso_; }

    // Largest step and largest number: the values never leave what a 64-bit number holds.
    static constexpr qint64 PasoMaximo = 1000000;
    static constexpr int CifrasMaximas = 15;

private:
    QString inicio_, antes_, despues_;
    qint64 numero_ = 0, paso_ = 1;
    int ancho_ = 1;
};
