// Feeds arbitrary bytes to the ODS and XLSX readers (the input read as a zip file of each kind,
// and, so that the XML parsers are reached, also stored as the content of a valid zip file with
// the parts each format needs). Besides crashes, hangs and sanitizer reports, a record with
// another number of values than the table has columns is a fault.

#include "hojascalculo/lectorhojas.h"

#include "errorqvr.h"

#include <QBuffer>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray Zip(const QList<QPair<QString, QByteArray>>& partes) {
    QBuffer memoria;
    {
        QuaZip zip(&memoria);
        zip.open(QuaZip::mdCreate);
        for (const auto& [nombre, datos] : partes) {
            QuaZipFile f(&zip);
            f.open(QIODevice::WriteOnly, QuaZipNewInfo(nombre), nullptr, 0, 0, 0);
            f.write(datos);
            f.close();
        }
        zip.close();
    }
    return memoria.data();
}

void Leer(const QByteArray& bytes, LectorHojas::Tipo tipo) {
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    LimitesHoja l;
    l.largoCelda = 4096;
    l.memoria = 16 << 20;
    l.bytesDescomprimidos = 4 << 20;
    l.filas = 10000;
    l.columnas = 256;
    try {
        for (const QString& hoja : LectorHojas::hojas(b, tipo, QStringLiteral("f"), l)) {
            const TablaHoja t = LectorHojas::leer(b, tipo, QStringLiteral("f"), hoja, l);
            for (const QStringList& f : t.filas)
                if (f.size() != t.columnas.size())
                    __builtin_trap();
        }
    } catch (const ErrorQVR&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QByteArray entrada(reinterpret_cast<const char*>(datos), qsizetype(largo));
    Leer(entrada, LectorHojas::Tipo::Ods);
    Leer(entrada, LectorHojas::Tipo::Xlsx);
    Leer(Zip({{QStringLiteral("content.xml"), entrada}}), LectorHojas::Tipo::Ods);
    const QByteArray libro =
        "<workbook><sheets><sheet name=\"H\" sheetId=\"1\"/></sheets></workbook>";
    Leer(Zip({{QStringLiteral("xl/workbook.xml"), libro},
              {QStringLiteral("xl/worksheets/sheet1.xml"), entrada},
              {QStringLiteral("xl/sharedStrings.xml"), entrada},
              {QStringLiteral("xl/styles.xml"), entrada}}),
         LectorHojas::Tipo::Xlsx);
    return 0;
}
