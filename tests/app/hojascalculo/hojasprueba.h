#pragma once

#include <QString>

// Writes, with the Python script beside the tests (openpyxl, odfpy, xlwt), the twelve records in
// every format into the folder: datos-utf8.csv, datos-utf8-sinbom.csv, datos-1252.csv,
// datos.ods, datos.xlsx, datos.xls; with extra, also formatos.xlsx. "" when it worked, else why.
QString HacerHojas(const QString& carpeta, bool extra = false);
