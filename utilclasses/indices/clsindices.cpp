/*
 * Loads the segments of one key of a record-manager table from its dictionary files through a
 * Tambor control, and keeps them as a list the client reads and writes by segment number.
 * CargaIndices goes through three files in turn on the same control: File.DDF gives the table's
 * file identifier, Index.DDF gives each segment's field identifier, and Field.DDF gives each
 * field's name, type, size and decimals. It closes the control before opening the next file. Every
 * indexed accessor passes through valido, and Propiedad dispatches names to them. The constructor
 * and destructor keep the library's live-object count.
 */
#include "clsindices.h"

#include "components/tambor.h"
#include "grid/bascfggrid.h"
#include "mensajes.h"
#include "module/exportaciones.h"
#include "module/registroclases.h"

#include <QMap>

// Registers the class under its ProgID and class identifier, which DllGetClassObject and
// DllRegisterServer use to find it.
KCC_REGISTRAR_CLASE("KoraCClasesDLL.ClsIndices", ClsIndices,
                    "{6F9E5D12-B992-4051-88B7-5412D645F406}")

ClsIndices::ClsIndices(QObject* parent) : QObject(parent) {
    // Counts the instance so DllCanUnloadNow refuses while it lives.
    ServidorKCC::sumarObjeto();
    // Segment 0 always has a slot, even before anything is loaded.
    segmentos_.resize(1);
}

ClsIndices::~ClsIndices() {
    ServidorKCC::restarObjeto(this);
}

void ClsIndices::vaciar() {
    // Returns to one empty segment 0, so NumeroSegmentos reads 0 and index 0 stays usable.
    numero_ = 0;
    segmentos_.clear();
    segmentos_.resize(1);
}

void ClsIndices::setNumeroSegmentos(int n) {
    numero_ = n;
    // Segments run from 0 to n, hence n+1 slots: 3 gives 4. A negative n leaves one slot, but
    // valido then refuses every index because numero_ stays negative.
    segmentos_.resize(std::max(0, n) + 1);
}

namespace {
// Opens one dictionary file on the control; false (after the record-manager box) when it fails.
bool abrirDiccionario(Tambor& t, const QString& ruta, const char* tabla, const char* archivo) {
    t.setDDFPath(ruta);
    t.setTableName(QString::fromLatin1(tabla));
    // The location is the dictionary folder and the file name joined by a backslash.
    t.setLocation(ruta + QLatin1Char('\\') + QString::fromLatin1(archivo));
    if (t.Open() != Tambor::Bien) {
        BasCfgGrid::MensajeTambor(t);
        return false;
    }
    return true;
}

bool esTexto(int tipo) {
    return tipo == 0 || tipo == 11 || tipo == 21;
}

bool esNumero(int tipo) {
    switch (tipo) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 14:
    case 16:
    case 19:
    case 20:
        return true;
    default:
        return false;
    }
}
} // namespace

void ClsIndices::CargaIndices(QObject* control, const QString& DDFPath, const QString& NombreTabla,
                              int NumeroClave) {
    // Clears first, so any failed step below leaves an empty key rather than the previous one.
    vaciar();
    auto* t = qobject_cast<Tambor*>(control);
    if (!t)
        return;

    // The table's file identifier.
    if (!abrirDiccionario(*t, DDFPath, "FileDDF", "File.DDF"))
        return;
    // Looks the table up by name on index 1; field 0 of the match is the file identifier.
    t->setIndexNumber(1);
    t->setFieldValue(1, NombreTabla);
    if (t->GetEqual() != Tambor::Bien) {
        t->Close();
        Mensajes::actual().mostrar(QStringLiteral("No Existe la Tabla ") + NombreTabla,
                                   QStringLiteral("Clase Indices"), Mensajes::Icono::Exclamacion,
                                   Mensajes::Botones::Aceptar);
        return;
    }
    const QVariant idFichero = t->FieldValue(0);
    t->Close();

    // The key's segments, in order: the field identifier of each.
    if (!abrirDiccionario(*t, DDFPath, "IndexDDF", "Index.DDF"))
        return;
    QMap<int, QVariant> campos;
    int ultimo = 0;
    // Positions at (file, key, segment 0) so the walk visits this key's segments in order. It
    // stops when the status fails, or when the file or the key changes.
    t->setIndexNumber(2);
    t->setFieldValue(0, idFichero);
    t->setFieldValue(2, NumeroClave);
    t->setFieldValue(3, 0);
    t->GetGreaterOrEqual();
    while (t->Status() == Tambor::Bien && t->FieldValue(0).toInt() == idFichero.toInt() &&
           t->FieldValue(2).toInt() == NumeroClave) {
        // Segments are stored by their own number, so gaps stay empty; the last number read
        // becomes the segment count.
        ultimo = t->FieldValue(3).toInt();
        campos[ultimo] = t->FieldValue(1);
        t->GetNext();
    }
    // Reaching end of file is a normal end of the walk, so only other statuses are reported.
    if (t->Status() != Tambor::Bien && t->Status() != Tambor::FinDeArchivo)
        BasCfgGrid::MensajeTambor(*t);
    t->Close();
    // With no segments found, ultimo stays 0 and one empty slot remains.
    setNumeroSegmentos(ultimo);

    // Each segment's field.
    if (!abrirDiccionario(*t, DDFPath, "FieldDDF", "Field.DDF"))
        return;
    t->setIndexNumber(0);
    // A segment missing from the index or field dictionary is skipped and keeps its empty
    // defaults.
    for (int i = 0; i <= numero_; ++i) {
        if (!campos.contains(i))
            continue;
        t->setFieldValue(0, campos[i]);
        if (t->GetEqual() != Tambor::Bien)
            continue;
        Segmento& s = segmentos_[i];
        s.nombre = t->FieldValue(2).toString().trimmed();
        s.tipo = t->FieldValue(3).toInt();
        s.tamano = t->FieldValue(5).toInt();
        s.decimales = t->FieldValue(6).toInt();
        // Types other than text or number leave value, minimum and maximum as invalid QVariants.
        if (esTexto(s.tipo)) {
            s.valor = s.minimo = QString();
            // Text runs from an empty string up to a single character 255.
            s.maximo = QString(QChar(255));
        } else if (esNumero(s.tipo)) {
            s.valor = s.minimo = 0;
            // The maximum is made of nines: size 4 with 2 decimals gives "9999.99", i.e. 9999.99.
            // Size 0 with no decimals gives an empty text, read as 0.0.
            QString nueves(std::max(0, s.tamano), QLatin1Char('9'));
            if (s.decimales > 0)
                nueves += QLatin1Char('.') + QString(s.decimales, QLatin1Char('9'));
            s.maximo = nueves.isEmpty() ? 0.0 : nueves.toDouble();
        }
    }
    t->Close();
}

QString ClsIndices::NombreCampo(int i) const {
    return valido(i) ? segmentos_[i].nombre : QString();
}
void ClsIndices::setNombreCampo(int i, const QString& v) {
    if (valido(i))
        segmentos_[i].nombre = v;
}
int ClsIndices::Tipo(int i) const {
    return valido(i) ? segmentos_[i].tipo : 0;
}
void ClsIndices::setTipo(int i, int v) {
    if (valido(i))
        segmentos_[i].tipo = v;
}
int ClsIndices::Tamano(int i) const {
    return valido(i) ? segmentos_[i].tamano : 0;
}
void ClsIndices::setTamano(int i, int v) {
    if (valido(i))
        segmentos_[i].tamano = v;
}
int ClsIndices::Decimales(int i) const {
    return valido(i) ? segmentos_[i].decimales : 0;
}
void ClsIndices::setDecimales(int i, int v) {
    if (valido(i))
        segmentos_[i].decimales = v;
}
QVariant ClsIndices::ValorCampo(int i) const {
    return valido(i) ? segmentos_[i].valor : QVariant();
}
void ClsIndices::setValorCampo(int i, const QVariant& v) {
    if (valido(i))
        segmentos_[i].valor = v;
}
QVariant ClsIndices::ValorMinimo(int i) const {
    return valido(i) ? segmentos_[i].minimo : QVariant();
}
void ClsIndices::setValorMinimo(int i, const QVariant& v) {
    if (valido(i))
        segmentos_[i].minimo = v;
}
QVariant ClsIndices::ValorMaximo(int i) const {
    return valido(i) ? segmentos_[i].maximo : QVariant();
}
void ClsIndices::setValorMaximo(int i, const QVariant& v) {
    if (valido(i))
        segmentos_[i].maximo = v;
}

// Accepts both spellings of Tamaño; an unknown name gives an invalid QVariant.
QVariant ClsIndices::Propiedad(const QString& nombre, int i) const {
    if (nombre == QLatin1String("NombreCampo"))
        return NombreCampo(i);
    if (nombre == QLatin1String("Tipo"))
        return Tipo(i);
    if (nombre == QStringLiteral("Tamaño") || nombre == QLatin1String("Tamano"))
        return Tamano(i);
    if (nombre == QLatin1String("Decimales"))
        return Decimales(i);
    if (nombre == QLatin1String("ValorCampo"))
        return ValorCampo(i);
    if (nombre == QLatin1String("ValorMinimo"))
        return ValorMinimo(i);
    if (nombre == QLatin1String("ValorMaximo"))
        return ValorMaximo(i);
    return {};
}

// An unknown name is ignored.
void ClsIndices::setPropiedad(const QString& nombre, int i, const QVariant& v) {
    if (nombre == QLatin1String("NombreCampo"))
        setNombreCampo(i, v.toString());
    else if (nombre == QLatin1String("Tipo"))
        setTipo(i, v.toInt());
    else if (nombre == QStringLiteral("Tamaño") || nombre == QLatin1String("Tamano"))
        setTamano(i, v.toInt());
    else if (nombre == QLatin1String("Decimales"))
        setDecimales(i, v.toInt());
    else if (nombre == QLatin1String("ValorCampo"))
        setValorCampo(i, v);
    else if (nombre == QLatin1String("ValorMinimo"))
        setValorMinimo(i, v);
    else if (nombre == QLatin1String("ValorMaximo"))
        setValorMaximo(i, v);
}
