/*
 * Connects the time field widget to its ModeloHora. Construction resets the properties, which also
 * replaces the model with a fresh one. The property table loads and saves the format, the
 * separator and the text, in that order, after the shared properties. The Text and FormatoHora
 * setters go through the model and repaint only when it accepts the change. On losing focus, an
 * editable field lets the model settle its text.
 */
#include "timekora.h"

TimeKora::TimeKora(QWidget* parent) : CampoMascaraKora(ConfiguracionKora::SeccionHora, parent) {
    reiniciar();
}

void TimeKora::reiniciarPropiedadesCampo() {
    CampoMascaraKora::reiniciarPropiedadesCampo();
    // Assigning a default-constructed model drops any earlier format, separator and text, so a
    // reset leaves the default hour-minute-second mask.
    modelo_ = ModeloHora{};
}

const TablaPropiedades<TimeKora>& TimeKora::tabla() {
    using T = TablaPropiedades<TimeKora>;
    using C = TimeKora;
    // After the shared properties. Loading builds a new model, in this order, as the setters would.
    static const T t{{T::propia([](C& c, BolsaPropiedades& b) {
                          int formato = c.modelo_.formato();
                          b.intercambiar(QStringLiteral("FormatoHora"), formato,
                                         int(ModeloHora::HH_MM_SS));
                          // On load the format goes into a fresh model rather than the current
                          // one, so the old text is not recomposed into the new format; the Text
                          // entry below fills the text in afterwards.
                          if (b.cargando()) {
                              c.modelo_ = ModeloHora{};
                              c.modelo_.setFormato(formato);
                          }
                      }),
                      T::propia(entradaCaracteres("SeparadorHora", ":")),
                      T::propia([](C& c, BolsaPropiedades& b) {
                          QString texto = c.modelo_.texto();
                          b.intercambiar(QStringLiteral("Text"), texto, QStringLiteral("__:__:__"));
                          // This runs after the format entry, so the stored text is taken in under
                          // the loaded format and then adjusted by trasCargar.
                          if (b.cargando()) {
                              c.modelo_.setTextoCargado(texto);
                              c.modelo_.trasCargar();
                          }
                      })},
                     {}};
    return t;
}

void TimeKora::intercambiarPropiedades(BolsaPropiedades& b) {
    CampoMascaraKora::intercambiarPropiedades(b);
    tabla().intercambiar(*this, b);
}

// ---------------------------------------------------------------- properties

void TimeKora::setText(const QString& v) {
    if (modelo_.setTexto(v))
        update();
    // The change is announced even when the model rejected the text; only the repaint depends on
    // acceptance.
    anunciarTexto();
}

void TimeKora::setFormatoHora(int v) {
    if (modelo_.setFormato(v))
        update();
}

// ---------------------------------------------------------------- focus

void TimeKora::alPerderFoco() {
    // A read-only field keeps its text unchanged. Otherwise the current clock time is passed, so
    // that an empty field can be filled when RellenarSiVacio is set.
    if (!ReadOnly())
        modelo_.salir(rellenarSiVacio_, QTime::currentTime());
}
