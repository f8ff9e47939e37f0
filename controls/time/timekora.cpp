#include "timekora.h"

TimeKora::TimeKora(QWidget* parent) : CampoMascaraKora(ConfiguracionKora::SeccionHora, parent) {
    reiniciar();
}

void TimeKora::reiniciarPropiedadesCampo() {
    CampoMascaraKora::reiniciarPropiedadesCampo();
    modelo_ = ModeloHora{};
}

void TimeKora::intercambiarPropiedades(BolsaPropiedades& b) {
    CampoMascaraKora::intercambiarPropiedades(b);
    int formato = modelo_.formato();
    QString relleno = Relleno();
    QString separador = SepHora();
    QString texto = modelo_.texto();
    b.intercambiar(QStringLiteral("FormatoHora"), formato, int(ModeloHora::HH_MM_SS));
    b.intercambiar(QStringLiteral("RellenoFecha"), relleno, QStringLiteral("_"));
    b.intercambiar(QStringLiteral("SeparadorHora"), separador, QStringLiteral(":"));
    b.intercambiar(QStringLiteral("Text"), texto, QStringLiteral("__:__:__"));
    if (b.cargando()) {
        modelo_ = ModeloHora{};
        modelo_.setFormato(formato);
        modelo_.setCaracteres(relleno, separador); // confusable ones leave "_" and ":"
        modelo_.setTextoCargado(texto);
        modelo_.trasCargar();
    }
}

// ---------------------------------------------------------------- properties

void TimeKora::setText(const QString& v) {
    if (modelo_.setTexto(v))
        update();
}

void TimeKora::setFormatoHora(int v) {
    if (modelo_.setFormato(v))
        update();
}

// ---------------------------------------------------------------- focus

void TimeKora::alPerderFoco() {
    if (!ReadOnly())
        modelo_.salir(rellenarSiVacio_, QTime::currentTime());
}
