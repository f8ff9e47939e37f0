#pragma once

#include "campoeditkora.h"
#include "common/exportakora.h"
#include "modelomascara.h"

#include <functional>

// What the masked edit fields (DateKora, TimeKora) share over CampoEditKora: the model's
// selection and shown string, typing, paste and cut through the masked-field engine, the arrows
// over separators, the CopyPaste, Relleno and RellenarSiVacio switches and their stored order.
// A kind gives its model (mascara()), its separator property and what it does on entering and
// leaving; its Q_PROPERTYs stay declared in the kind, with the system's names.
class KORA_OCX_EXPORT CampoMascaraKora : public CampoEditKora {
    Q_OBJECT

public:
    bool CopyPaste() const { return copyPaste_; }
    void setCopyPaste(bool v) { copyPaste_ = v; }
    QString Relleno() const { return QString(mascara().relleno()); }
    void setRelleno(const QString& v); // a confusable character raises ErrorQVR 380
    bool RellenarSiVacio() const { return rellenarSiVacio_; }
    void setRellenarSiVacio(bool v) { rellenarSiVacio_ = v; }
    // The editing form of the content, focus or not.
    QString Text() const { return mascara().textoPropiedad(); }

    Q_INVOKABLE QString SelText() const;
    Q_INVOKABLE bool EsVacio() const;
    Q_INVOKABLE bool EsValido() const;

protected:
    CampoMascaraKora(const QString& seccion, QWidget* parent);

    virtual ModeloMascara& mascara() = 0;
    virtual const ModeloMascara& mascara() const = 0;
    // The kind's check of a non-blank content.
    virtual bool esValida(const QString& t) const = 0;
    // The kind's display form of the stored text.
    virtual QString visualizacion() const = 0;
    void ponerSeparador(const QString& v); // a confusable character raises ErrorQVR 380
    // The entry of a kind's table for the fill character ("RellenoFecha", default "_") and the
    // separator (`claveSeparador`), stored one after the other and loaded together: confusable
    // ones leave "_" and `separadorPorDefecto`.
    static std::function<void(CampoMascaraKora&, BolsaPropiedades&)>
    entradaCaracteres(const char* claveSeparador, const char* separadorPorDefecto);

    SeleccionKora& seleccion() override { return mascara().sel; }
    const SeleccionKora& seleccion() const override { return mascara().sel; }
    QString textoMostrado() const override;
    QString textoSeleccionado() const override { return mascara().seleccionado(); }
    bool editarCaracter(int codigo) override;
    bool pegarTexto(const QString& texto) override;
    bool borrarSeleccion() override;
    bool teclaCampo(int codigo, short shift) override;
    bool campoLleno() const override;
    void escribirSelStart(int v) override;
    void escribirSelLength(int v) override;
    void alRecibirFoco() override;
    bool consumeTeclaRapida() const override { return false; }
    bool consumeTeclaEspecial() const override { return false; }
    bool portapapelesHabilitado() const override { return copyPaste_; }
    // The switches; the kinds reset their model after calling it.
    void reiniciarPropiedadesCampo() override;
    // The switches, before the kind's own properties.
    void intercambiarPropiedades(BolsaPropiedades& bolsa) override;

    bool copyPaste_ = true;
    bool rellenarSiVacio_ = true;

private:
    int largoTexto() const;
};
